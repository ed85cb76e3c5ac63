// Where the user stands: the mode path, and the routing context.
#include "cli_tparser/builtins/where_commands.h"

#include "cli_tirel/session/session.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/process/vrf_context.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_request.h"
#include "platform/system/capabilities.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

namespace {

using mode_words_t = std::vector<std::string_view>;

/// The commands that entered the modes below exec mode.
std::optional<mode_words_t> mode_words(const _cli_data_t* data)
{
    const std::string_view fq = data->args.string_or(field::fq_parent);
    if (!fq.starts_with(CLI_FQ_EXEC_ROOT))
        return std::nullopt;
    return text_split(fq.substr(std::strlen(CLI_FQ_EXEC_ROOT)), {&CLI_FQ_SEPARATOR, 1});
}

std::string join(const mode_words_t& words, std::string_view separator)
{
    std::string text;
    for (const std::string_view word : words)
        (text += text.empty() ? "" : separator) += word;
    return text;
}

int clic_where_cmd(_cli_data_t* data, clic_c& session)
{
    const auto words = mode_words(data);
    if (!words)
        return CLI_ERROR;
    const std::string vrf = inside_kfa_platform() ? "" : '%' + session.route_context();
    cli_cmd_printf(data, "  %s      %s@%s%s\n", join(*words, "; ").c_str(),
                   session.user.name.c_str(), session.settings.device_context.c_str(), vrf.c_str());
    return CLI_OK;
}

int clic_lwhere_cmd(_cli_data_t* data, clic_c& session)
{
    const auto words = mode_words(data);
    if (!words)
        return CLI_ERROR;
    std::string path;
    for (size_t i = 0; i < words->size(); ++i) {
        if (i > 0)
            path += '\n' + std::string(23 + 2 * i, ' ');
        path += (*words)[i];
    }
    cli_cmd_printf(data, "  mode:                %s\n", path.c_str());
    cli_cmd_printf(data, "  username:            %s\n", session.user.name.c_str());
    if (inside_kfa_platform())
        return CLI_OK;
    cli_cmd_printf(data, "  kvu:                 %s\n", session.settings.device_context.c_str());
    cli_cmd_printf(data, "  routing-context vrf: %s\n", session.route_context().c_str());
    if (const int slot = cmd_global_slot_get())
        cli_cmd_printf(data, "  slot:                %d\n", slot);
    return CLI_OK;
}

int clic_this_xxx_cmd(_cli_data_t* data, clic_c& session, const char* subject)
{
    const auto words = mode_words(data);
    if (!words)
        return CLI_ERROR;
    const std::string path = join(*words, " ");
    session.invoke_argv({"/orva/bin/qel-cmd-this.sh", subject, join(text_split(path, " "), " ")});
    return CLI_OK;
}

int clic_this_cmd(_cli_data_t* data, clic_c& session)
{
    return clic_this_xxx_cmd(data, session, "oper");
}

int clic_this_config_cmd(_cli_data_t* data, clic_c& session)
{
    return clic_this_xxx_cmd(data, session, "config");
}

int clic_route_context(_cli_data_t* data, clic_c& session)
{
    constexpr size_t longest_uri_vrf = 30;
    const char* vrf = "default";
    if (!cli_is_set(data, "default") && !cli_get_string(data, "<vrf-known-name>", &vrf))
        return CLI_ERROR;
    session.set_route_context_id(vrf);
    std::free(std::exchange(g_clic_vrf_name, strdup(vrf)));
    set_text_field(g_cli_current_dir_uri.vrf, std::string_view(vrf).substr(0, longest_uri_vrf));
    return CLI_OK;
}

int show_route_context(_cli_data_t* data, clic_c& session)
{
    constexpr uint32_t route_context_tag = 0x3063003e;
    const auto block = std::make_unique<param_info_cpp_>();
    tirel_populate_session_info(block.get());
    const std::unique_ptr<void, void (*)(void*)> handle(cmd_paraminfo_to_rxhandle(block.get()),
                                                        cmd_paraminfo_to_rxhandle_free);
    if (!handle) {
        cli_cmd_printf(data, "Receiver handle is NULL\n");
        return CLI_ERROR;
    }
    const cmd_prt_arg_t vrf = cmd_prt_arg_make(route_context_tag, session.route_context().c_str());
    cmd_prt(handle.get(), "Current Route Context:", &vrf);
    cmd_prt(handle.get(), "\n", nullptr);
    if (const int failure = cmd_prt_send(handle.get())) {
        cli_cmd_printf(data, "%s: cmd_prt_send() returned %d on line %d\n",
                       "clic_show_route_context", failure, __LINE__);
        return CLI_ERROR;
    }
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_where_cmd", with_session<clic_where_cmd>, BUILTIN_FILTERED},
    {"clic_lwhere_cmd", with_session<clic_lwhere_cmd>, BUILTIN_FILTERED},
    {"clic_this_cmd", with_session<clic_this_cmd>, BUILTIN_FILTERED},
    {"clic_this_config_cmd", with_session<clic_this_config_cmd>,
     BUILTIN_FILTERED | BUILTIN_PRINTS_CONFIGURATION},
    {"clic_route_context", with_session<clic_route_context>},
    {"clic_show_route_context", nullptr, BUILTIN_FILTERED},
};

} // namespace

int inside_kfa_platform()
{
    const int family = pdb_get_chassis_family();
    if (family == 0)
        std::printf("Error: Couldn't retrieve platfrom type\n");
    return family == 1 || family == 2;
}

int clic_show_route_context(_cli_data_t* data, void* session)
{
    return with_session<show_route_context>(data, session);
}

builtin_table_t where_builtins()
{
    return table;
}
