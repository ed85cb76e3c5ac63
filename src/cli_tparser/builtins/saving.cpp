// Saving, erasing and applying the start-up configuration.
#include "cli_tparser/builtins/saving.h"

#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/file_transfer.h"
#include "cli_tparser/process/utilities.h"
#include "platform/log/debug.h"
#include "platform/memory/segment.h"
#include "platform/runtime/error_text.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <unistd.h>

namespace {

/// The server waits for the disk.
constexpr int save_timeout = 120;

/// `line` is the command that asks, where there is one.
int ask_server(const char* request, msg_c& msg, const clic_c& session, const char* line)
{
    // Set here for all the requests of this file, so callers fill in just the fields of their own
    // request.
    msg.set(field::session_username, session.user.name);
    msg.set_timeout(save_timeout);
    // Shows what has been printed so far, such as "Building configuration...", before the wait for
    // the server.
    std::fflush(stdout);
    const int result =
        cli_send_command(CLI_SERVER_COMPONENT, request, CLI_REASON_EXECUTE, msg, 1, nullptr);
    // CLI_ERROR prints nothing here, because the server has then given the reason itself. The
    // result is returned unchanged, so callers can still tell the cases apart.
    if (result == CLI_ERROR_MSG_QUE || result == CLI_ERROR_TIMEOUT)
        std::printf("%% No answer from the CLI server\n");
    else if (result < 0 && result != CLI_ERROR)
        // A failure that the server could not report itself, such as one for want of memory,
        // reads as that of a configuration line.
        std::printf("%% cli: %s%s%s\n", line ? line : "", line ? " " : "",
                    cli_get_error_string(result));
    return result;
}

int without_server(const char* who)
{
    cli_debug_history("dxc: %s %s", who, "clis missing");
    return CLI_ERROR;
}

/// The line goes into the heading of the saved file.
std::string without_url_passwords(std::string_view line)
{
    // Words are split at blanks and joined by one blank. In "copy a@b c" just "a@b" has the sign
    // that may follow a password and goes through clic_url_without_password(); the other words are
    // kept as they are.
    std::string shown;
    for (const std::string_view word : text_split(line, " ")) {
        shown += shown.empty() ? "" : " ";
        shown += word.find('@') == word.npos ? std::string(word) : clic_url_without_password(word);
    }
    return shown;
}

// Tells the user when the file is missing, so callers choose no more than the result: erasing
// nothing is CLI_OK, while applying nothing is CLI_ERROR.
bool startup_exists()
{
    if (access(cli_host_path(CLI_STARTUP_CONFIG).c_str(), F_OK) == 0)
        return true;
    std::printf("%% Startup configuration does not exist\n");
    return false;
}

// The command as typed. It adds the test for changes, which clic_write_mem() lacks: a rollback
// calls that one directly and saves in any case.
int write_memory(_cli_data_t* data, clic_c& session)
{
    // Has to come first, as clic_may_be_unsaved() uses the server without a test.
    if (!session.server())
        return without_server("clic_write_mem");
    if (!clic_may_be_unsaved(session)) {
        std::printf("%% Configuration not changed\n");
        return CLI_OK;
    }
    std::printf("Building configuration...\n");
    return clic_write_mem(data, &session);
}

int clic_erase_starup(_cli_data_t* data, clic_c& session)
{
    if (!startup_exists())
        return CLI_OK;
    // No answer is reported as canceled, whereas a no ends quietly with CLI_OK.
    const int answer = clic_get_yes_no("Erase startup-configuration?", "y");
    if (answer == CLIC_ANSWER_NONE)
        return clic_canceled();
    msg_c msg;
    return answer == CLIC_ANSWER_YES
               ? ask_server(server_request::erase_startup, msg, session, cli_get_command_line(data))
               : CLI_OK;
}

int clic_configure_memory(_cli_data_t*, clic_c& session)
{
    if (!startup_exists())
        return CLI_ERROR;
    // The file exists by now, so a failure here concerns the rights of the user, and errno gives
    // the reason.
    if (access(cli_host_path(CLI_STARTUP_CONFIG).c_str(), R_OK) != 0) {
        std::printf("%% Cannot read the startup configuration: %s\n", std::strerror(errno));
        return CLI_ERROR;
    }
    return session.dispatch_file(CLI_STARTUP_CONFIG) ? CLI_OK : CLI_ERROR;
}

// Adds the note for the user who typed the command; other callers of
// clic_stop_commit_confirm_cmd() get the bare result.
int accept_commit(_cli_data_t* data, clic_c& session)
{
    const int result = clic_stop_commit_confirm_cmd(data, session);
    if (result == CLI_ERROR)
        std::printf("%% No commit is waiting to be confirmed\n");
    return result;
}

constexpr builtin_t table[] = {
    {"_cli_write_mem_cmd", with_session<write_memory>},
    {"clic_erase_starup", with_session<clic_erase_starup>},
    {"clic_configure_memory", with_session<clic_configure_memory>},
    {"clic_stop_commit_confirm_cmd", with_session<accept_commit>},
};

} // namespace

// An empty path is how cli_saved_config_path() says that there is no such configuration.
bool clic_get_config_filename(fixed_string_c& name, unsigned number)
{
    name = cli_saved_config_path(number);
    return !name.empty();
}

// The session must have a server: it is used here without a test. Stale shared memory counts as
// unsaved, so that in doubt the configuration is written once too often and not once too seldom.
bool clic_may_be_unsaved(clic_c& session)
{
    return session.server()->is_config_dirty() || cli_smalloc_is_stale();
}

int clic_write_mem(_cli_data_t* data, clic_c* session)
{
    // A save needs the command's line, because it goes into the request for the heading; without
    // one nothing is sent.
    const char* line = cli_get_command_line(data);
    if (!line)
        return CLI_ERROR;
    msg_c msg;
    msg.set(field::session_command, without_url_passwords(line));
    return ask_server(server_request::write_memory, msg, *session, line);
}

int clic_replace_startup(const char* path, clic_c* session)
{
    // The file is read here, with the rights of this process, and its text travels in the request
    // together with its path.
    const std::optional<std::string> text = cli_read_file(cli_host_path(path));
    // A NUL byte marks contents that are not a text. errno is used just when the read itself
    // failed, since a file that was read leaves no cause there.
    if (!text || text->find('\0') != text->npos) {
        std::printf("%% Cannot read %s: %s\n", path, text ? "Not a text" : std::strerror(errno));
        return CLI_ERROR;
    }
    msg_c msg;
    msg.set(field::filename, path);
    msg.set(field::value, *text);
    return ask_server(server_request::replace_startup, msg, *session, nullptr);
}

int clic_offer_to_save(_cli_data_t* data, clic_c& session)
{
    // Asks the server alone, without the test for stale memory that clic_may_be_unsaved() adds.
    // The server must exist.
    if (!session.server()->is_config_dirty())
        return CLI_OK;
    const int answer = clic_get_yes_no("Save configuration?", "y");
    // A no is CLI_OK, so the caller goes on with the changes unsaved; no answer is the
    // interruption that callers turn into a cancel.
    if (answer != CLIC_ANSWER_YES)
        return answer == CLIC_ANSWER_NONE ? CLI_ERROR_INTERRUPTED : CLI_OK;
    if (clic_write_mem(data, &session) == CLI_OK)
        return CLI_OK;
    std::printf("%% The configuration was not saved\n");
    return CLI_ERROR;
}

int clic_send_commit_confirm(_cli_data_t* data, clic_c& session, std::string_view before)
{
    if (!session.server())
        return without_server("clic_send_commit_confirm");
    msg_c msg;
    // The server gets the arguments of the commit command itself along with the configuration to
    // return to.
    msg.set_cmd_args(data->args);
    msg.set(field::value, before);
    return ask_server(server_request::commit_confirm, msg, session, cli_get_command_line(data));
}

int clic_stop_commit_confirm_cmd(_cli_data_t* data, clic_c& session)
{
    if (!session.server())
        return without_server("clic_stop_commit_confirm");
    msg_c msg;
    return ask_server(server_request::stop_commit_confirm, msg, session,
                      cli_get_command_line(data));
}

// Adds nothing to the heading.
void clic_write_version_str(std::string&) {}

builtin_table_t saving_builtins()
{
    return table;
}
