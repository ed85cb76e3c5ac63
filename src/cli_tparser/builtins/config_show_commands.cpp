// Showing and comparing configurations.
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/candidate.h"
#include "platform/aaa/authorization.h"
#include "platform/log/debug.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"

#include <unistd.h>

namespace {

int missing_file(const std::string& name)
{
    std::printf("%% Configuration file %s doesn't exist\n", name.c_str());
    return CLI_ERROR;
}

// Returns false without a message for an empty path or a file that gives no text; the caller words
// the complaint.
bool print_file(const std::string& path)
{
    const auto text = path.empty() ? std::nullopt : cli_read_file(cli_host_path(path));
    if (text)
        std::fwrite(text->data(), 1, text->size(), stdout);
    return text.has_value();
}

int clic_show_file_config(_cli_data_t* data, clic_c& session)
{
    const std::string candidate = clic_config_path(CLIC_CANDIDATE);
    if (!clic_can_access(candidate, R_OK))
        return missing_file(CLIC_CANDIDATE);
    // The session's edits go to the file first, so that both the listing and the comparison with
    // the snapshot include them.
    if (!clic_save_edited_file(session))
        return CLI_ERROR;
    if (cli_is_set(data, "changed"))
        return clic_print_difference(clic_snapshot_path(CLIC_CANDIDATE), candidate);
    return print_file(candidate) ? CLI_OK : missing_file(CLIC_CANDIDATE);
}

int clic_show_rollback(_cli_data_t* data, clic_c&)
{
    uint32_t number = 0;
    cli_get_uinteger(data, "<rollback-number>", &number);
    const std::string path = cli_saved_config_path(number);
    // The temporary clic_readable_config_c lives until the end of this whole condition, so its
    // path stays usable while print_file reads it.
    if (print_file(clic_readable_config_c(path).path()))
        return CLI_OK;
    std::printf("%% Rollback file %s doesn't exist\n", path.c_str());
    return CLI_ERROR;
}

/// One side of a comparison.
struct side_t {
    std::string path;
    std::string label;
};

/// The configuration that the arguments "<src-...>" or "<dst-...>" name; none has no label.
side_t side_of(const _cli_data_t* data, const std::string& end, const clic_temp_file_c& running)
{
    // Builds the argument's label from its parts: "src" and "-rollback" give "<src-rollback>".
    const auto has = [&](const char* kind) { return cli_is_set(data, "<" + end + kind + ">"); };
    if (has("-candidate"))
        return {clic_config_path(CLIC_CANDIDATE), CLIC_CANDIDATE};
    // For rollback, the number comes from a separate argument, "<src-number>" or "<dst-number>".
    // Number 3 is labelled "rollback-config-3".
    if (uint32_t number = 0; has("-rollback")) {
        cli_get_uinteger(data, "<" + end + "-number>", &number);
        return {cli_saved_config_path(number), "rollback-config-" + std::to_string(number)};
    }
    if (has("-startup"))
        return {CLI_STARTUP_CONFIG, "startup-config"};
    if (has("-running"))
        return {running.path(), "running-config"};
    const char* name = data->args.string_or("<" + end + "-config>");
    return {clic_config_path(name), name};
}

bool is_available(const side_t& side, const clic_temp_file_c& running)
{
    // The running configuration is fetched into the temporary file only here, once a side needs
    // it. The path is tested as well as the label, because a file that the user named
    // "running-config" has the same label but another path.
    if (side.label == "running-config" && side.path == running.path() &&
        !running.take_running_config()) {
        std::printf("%% Failed to get running-config\n");
        cli_debug_history("sys: Failed to get running-config %s", running.path());
        return false;
    }
    // One whose role may see it, the server shows a saved configuration that only its owner reads.
    const bool served = clic_saved_config_number(side.path) && clic_can_access(side.path, F_OK);
    // missing_file returns CLI_ERROR, so the last operand is false and serves to print the
    // message, only when the file is neither readable nor served.
    return clic_can_access(side.path, R_OK) || served || missing_file(side.label) == CLI_OK;
}

int refuse(const std::string& why)
{
    std::printf("%% %s\n", why.c_str());
    return CLI_ERROR;
}

int clic_show_file_diff(_cli_data_t* data, clic_c& session)
{
    // Both sides may refer to this temporary file by path, so it has to live until the difference
    // is printed.
    const clic_temp_file_c running;
    const side_t source = side_of(data, "src", running), target = side_of(data, "dst", running);
    if (source.label.empty())
        return refuse("Source File name is Null");
    if (!is_available(source, running))
        return CLI_ERROR;
    // Two running sides also share one path, but this test comes ahead of the path comparison and
    // gives the clearer message.
    if (cli_is_set(data, "<src-running>") && cli_is_set(data, "<dst-running>"))
        return refuse("Source and destination are the same files");
    if (target.label.empty() || !clic_valid_config_filename(target.label))
        return refuse("Invalid filename - " + target.label);
    if (!is_available(target, running))
        return CLI_ERROR;
    // Compares paths and not labels, so two different arguments that lead to the same path are
    // refused too.
    if (source.path == target.path)
        return refuse("Idempotent operation");

    // Edits are saved only when the candidate takes part, after the checks that can refuse the
    // command and before either side is opened for comparison.
    const std::string candidate = clic_config_path(CLIC_CANDIDATE);
    if ((source.path == candidate || target.path == candidate) && !clic_save_edited_file(session))
        return CLI_ERROR;
    // Both objects are named so that their paths last through the call. The labels are passed
    // along since a path may be that of a temporary file.
    const clic_readable_config_c from(source.path), to(target.path);
    return clic_print_difference(from.path(), to.path(), {"-desc", source.label, target.label});
}

// Gives nullptr after a debug entry when the field is absent. The entry drops the label's first
// character, so "_CLI_FILTER_COMMAND_FIELD" is logged as "CLI_FILTER_COMMAND_FIELD"; an empty
// label would make substr throw.
const char* required_field(const _cli_data_t* data, std::string_view label)
{
    const char* text = data->args.string_or(label, nullptr);
    if (!text)
        cli_debug_history("dxc: Couldn't find %s %s", std::string(label.substr(1)).c_str(),
                          "clic_show");
    return text;
}

/// Lists what one of the session's own databases has for the current mode.
int show_database(_cli_data_t* data, clic_c& session, nv_db_c& db, const char* heading)
{
    const char* parent = required_field(data, field::fq_parent);
    // Once the pre-command hook has succeeded, the post-command hook must follow; after a failed
    // one it is not called. Hence the parent field is looked up first.
    if (!parent || clic_pre_command_hook(data, &session) != CLI_OK)
        return CLI_ERROR;
    cli_cmd_write(data, heading);
    db.write_db(data, parent, 0);
    return clic_post_command_hook(data, &session);
}

// Picks the source by the session's state, and the order matters: a file session shows its edited
// database, two special modes run their own show line, a cached mode shows the cache, and the rest
// show the running configuration.
int clic_show(_cli_data_t* data, clic_c& session)
{
    // Only the presence of the field matters here; its text is not used.
    if (!required_field(data, "_CLI_FILTER_COMMAND_FIELD"))
        return CLI_ERROR;
    if (session.is_file_config())
        return show_database(data, session, *session.edited_db(), "");
    // The field has the pipes as the programs take them, which is not how they are typed.
    const auto run = [&](const char* line, bool expand_aliases) -> int {
        if (clic_pre_command_hook(data, &session) != CLI_OK)
            return CLI_ERROR;
        const int result = session.handle_command(line, expand_aliases);
        const int filtered = clic_post_command_hook(data, &session);
        // The post-command hook has run even if the line failed. A negative result from either one
        // becomes CLI_ERROR, and other values count as success.
        return result < 0 || filtered < 0 ? CLI_ERROR : CLI_OK;
    };
    const std::string_view mode = session.get_mode_name();
    if (mode == "/exec/custom-set" || mode == "/exec/restart-set")
        return run("show", false);
    if (session.cache_db() && session.is_cached_mode())
        return show_database(data, session, *session.cache_db(), "! Cached configuration\n");
    // A user with the highest privilege still gets the plain "show running" while in range mode.
    const bool local = !session.in_range_mode() && session.user.privilege == AAA_MAX_PRIVILEGE;
    return run(local ? "cli show running local" : "show running", true);
}

int show_running_local(_cli_data_t* data, clic_c& session)
{
    std::string text;
    const int result = cli_get_running_config(text, session.dispatcher().get_mode_fq_cmd());
    // The text goes out whatever the result is, and the result is then passed on.
    cli_cmd_write(data, text);
    return result;
}

constexpr unsigned configuration_listing = BUILTIN_FILTERED | BUILTIN_PRINTS_CONFIGURATION;

// clic_show is the one entry without BUILTIN_FILTERED: it calls the pre- and post-command hooks
// itself, which the other handlers here do not.
constexpr builtin_t table[] = {
    {"clic_show", with_session<clic_show>, BUILTIN_PRINTS_CONFIGURATION},
    {"clic_show_running_local", with_session<show_running_local>, configuration_listing},
    {"clic_show_file_config", with_session<clic_show_file_config>, configuration_listing},
    {"clic_show_file_diff", with_session<clic_show_file_diff>, configuration_listing},
    {"clic_show_rollback", with_session<clic_show_rollback>, configuration_listing},
};

} // namespace

builtin_table_t config_show_builtins()
{
    return table;
}
