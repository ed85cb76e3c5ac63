// Entering and leaving modes and the session. The definitions of these commands move the mode
// stack; the handlers do what must go with that.
#include "cli_private/common/switches.h"
#include "cli_private/grammar/command_search.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/candidate.h"
#include "cli_tparser/session/peer.h"
#include "cli_tparser/shell_api/capture.h"
#include "platform/aaa/role_check.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/runtime/ssnmgr.h"
#include "platform/system/config_lock.h"
#include "platform/values/fq.h"

namespace {

/// The line that leads to the mode which `push` noted.
std::optional<std::string> cli_stack;

// The peer's prompt is "%s" and the part for its mode, which exec mode lacks.
bool peer_is_in_exec_mode()
{
    return g_remote_prompt && std::strlen(g_remote_prompt) == std::strlen("%s");
}

int leave_mode(clic_c& session)
{
    session.note_end_request();
    if (session.server()->mode_tree.find_mode(session.get_mode_name()))
        return CLI_OK;
    cli_debug_history("mod: Couldn't find mode  %s", session.get_mode_name());
    return CLI_ERROR_MODE_ERROR;
}

void leave_peer()
{
    if (!g_yelt_server_disconnect && cli_send_yelt_fn)
        cli_send_yelt_fn("exit", nullptr);
    if (g_remote_prompt && !peer_is_in_exec_mode())
        return;
    std::free(std::exchange(g_send_to_yelt, nullptr));
    std::free(std::exchange(g_remote_prompt, nullptr));
    g_yelt_server_disconnect = 0;
    g_cli_verify_mode = 0;
}

void leave_session(clic_c& session)
{
    session.request_exit();
    session.stop_background_work();
    cleanup_cli_role_list();
    if (FILE* debug_file = std::exchange(g_cli_lib_debug_fp, nullptr))
        std::fclose(debug_file);
}

int clic_exit(_cli_data_t*, clic_c& session)
{
    const bool in_exec = session.dispatcher().get_mode_stack().is_in(mode_path::exec);
    if ((!in_exec || g_no_cleanup_on_exit_in_exec_mode) && !peer_is_in_exec_mode())
        return leave_mode(session);
    if (g_send_to_yelt)
        leave_peer();
    else
        leave_session(session);
    return CLI_OK;
}

int clic_end(_cli_data_t*, clic_c& session)
{
    session.note_end_request();
    return CLI_OK;
}

int configure_terminal(_cli_data_t*, void*)
{
    ssnmgr_set_session(nullptr);
    cli_user_static_role_rem(static_role::config_profile | static_role::config_session);
    cli_user_static_role_add(static_role::config_terminal);
    return CLI_OK;
}

int clic_configure_terminal(_cli_data_t* data, clic_c& session)
{
    configure_terminal(data, nullptr);
    if (!session.is_file_config())
        return CLI_OK;
    if (!clic_save_edited_file(session))
        return CLI_ERROR;
    cli_unlock_config_file(session.edited_file.c_str());
    session.exit_file();
    tlv_ptrs_c no_arguments;
    session.dispatcher().chmode(CLI_FQ_CONFIG_ROOT, mode_path::configure, no_arguments, nullptr);
    session.edited_file.clear();
    return CLI_OK;
}

int configure_session(_cli_data_t* data, void*)
{
    const char* name = nullptr;
    if (!cli_get_string(data, "<name>", &name)) {
        cli_syslog(LOG_CRIT, "internal error: no session name");
        return CLI_ERROR;
    }
    // The name becomes a file of the session manager's.
    if (ssnmgr_set_session(name) != 0) {
        cli_cmd_printf(data, "%% Invalid session name %s\n", name);
        return CLI_ERROR;
    }
    cli_user_static_role_rem(static_role::config_terminal | static_role::port_profile);
    cli_user_static_role_add(static_role::config_session);
    return CLI_OK;
}

int push_cmd(_cli_data_t*, clic_c& session)
{
    cli_stack.reset();
    if (char* commands = session.dispatcher().get_mode_stack().get_commands()) {
        cli_stack = commands;
        std::free(commands);
    }
    return CLI_OK;
}

int pop_cmd(_cli_data_t*, void*)
{
    if (cli_stack)
        std::free(std::exchange(g_next_command, strdup(cli_stack->c_str())));
    return CLI_OK;
}

constexpr builtin_t table[] = {
    {"clic_configure_terminal", with_session<clic_configure_terminal>},
    {"CLIC_CONFIGURE_SESSION_CMD", configure_session, BUILTIN_NO_SESSION},
    {"CLIS_CONFIGURE_TERMINAL_CMD", configure_terminal, BUILTIN_NO_SESSION},
    {"clic_end", with_session<clic_end>},
    {"clic_exit", with_session<clic_exit>},
    {"push_cmd", with_session<push_cmd>},
    {"pop_cmd", pop_cmd},
};

} // namespace

builtin_table_t mode_builtins()
{
    return table;
}
