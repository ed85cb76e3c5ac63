// From a typed line to the commands that the dispatcher gets.
#include "cli_private/common/result_names.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_aliases.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/vlan_batch.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/session/terminal_size.h"
#include "cli_tirel/session/trace.h"
#include "cli_tparser/help/help.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/clic_syslog.h"
#include "cli_tparser/session/jux_api.h"
#include "cli_tparser/session/matchers.h"
#include "cli_tparser/session/peer.h"
#include "platform/memory/segment.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/system/control_c.h"
#include "platform/values/text.h"

#include <unistd.h>

int clic_debug_error_codes = 0;

int (*cli_send_yelt_fn)(const char*, const char*) = nullptr;
char* g_send_to_yelt_once = nullptr;

namespace {

constexpr std::string_view raw_help_prefix = "__help__";
constexpr unsigned trace_results = 0x8000;
constexpr auto parse_tree_wait = std::chrono::seconds(60);

int send_line(const char* line, const char* peer)
{
    return cli_send_yelt_fn ? cli_send_yelt_fn(line, peer) : CLI_ERROR_CANT_OPEN_MSG_QUE;
}

void append_line(std::string& text, const char* line)
{
    if (!text.empty())
        text += '\n';
    text += line;
}

} // namespace

int clic_c::exec_line(const char* line)
{
    if (!line) {
        if (!is_interrupted())
            switch_to_exec_mode();
        return CLI_OK;
    }
    m_interrupts = 0;
    m_end_requests = 0;
    cmd_control_c_monitor();
    if (text_trim(line).empty() && m_pending_command.empty() && !m_dispatcher->has_pending_text())
        return CLI_OK;
    ++m_command_number;
    idle_timer.stop();

    if (std::string_view(line).starts_with(raw_help_prefix)) {
        const scoped_value_c raw(g_raw_help, 1);
        return qel_tamber_command_help(line + raw_help_prefix.size(), nullptr);
    }
    if (g_send_to_yelt)
        g_cli_verify_mode = 1;
    const int result = handle_command(line, true);
    if (g_send_to_yelt || g_send_to_yelt_once)
        return send_to_peer(line, result);
    cmd_xml_end_transaction();
    if (!m_exit_requested)
        return result;
    // "failing ; exit" has still failed.
    m_ending_result = result;
    return CLI_END_SESSION;
}

int clic_c::send_to_peer(const char* line, int local_result)
{
    int result = local_result;
    if (char* peer = std::exchange(g_send_to_yelt_once, nullptr)) {
        if (!g_yelt_server_disconnect)
            result = send_line(line, peer);
        std::free(peer);
        return result;
    }
    // The line that chose the peer ran here, and left the verify-only mode off.
    if (g_cli_verify_mode && !g_yelt_server_disconnect)
        result = send_line(line, g_send_to_yelt);
    g_cli_verify_mode = 0;
    return result;
}

bool clic_c::wait_for_parse_tree()
{
    const bool agent_was_served = m_command_handled && g_cmd_xml_info.request;
    // The trees of a server that has gone are still whole, and the user must be able to leave.
    const auto usable = [this] { return parse_tree_ready() || cli_smalloc_is_stale(); };
    if (!agent_was_served && !usable()) {
        cli_wait_until(parse_tree_wait, [&] { return usable() || is_interrupted(); });
        if (!usable())
            return false;
    }
    m_command_handled = true;
    return true;
}

int clic_c::handle_command(const char* line, bool expand_aliases)
{
    if (std::strcmp(line, "quit!") == 0) {
        std::fflush(nullptr);
        _exit(-1);
    }
    if (!wait_for_parse_tree()) {
        std::printf("cli server not ready\n");
        return CLI_ERROR;
    }
    // Some commands switch paging off for themselves.
    cli_save_terminal_length();
    const scope_exit_c restore_paging(cli_restore_terminal_length);
    m_dispatcher->set_source_name(user.name.c_str());
    m_dispatcher->set_privilege(user.privilege);
    m_dispatcher->set_root(user.is_root);
    if (!expand_aliases || m_server->alias_maps.count() == 0)
        return run_command(line);

    parse_context_c context(false, m_dispatcher->get_typed_input(), user.is_root);
    init_context(context);
    string_array_c commands;
    const bool is_alias = cli_expand_cmd_alias(context, m_dispatcher, commands, line, 1) > 0;
    for (const char* command : commands) {
        if (is_alias)
            add_history(command);
        if (const int result = run_command(command); result != CLI_OK)
            return result;
    }
    return CLI_OK;
}

int clic_c::run_command(const char* command)
{
    fixed_string_c out;
    const int result = in_range_mode() ? handle_range_command(command, &out)
                                       : handle_command_internal(command, &pager, &out);
    leave_finished_session();
    if (clic_debug_error_codes || (qel_debug_filter & trace_results))
        std::printf("<RET=%s>\n", clic_error_code_str(result));
    if (result == CLI_OK && simple_lexer_c::starts_with(command, "clear"))
        CLI_SYSLOG(msg_error_CLEAR_COMMAND, command, user.name.c_str(), tty_basename());
    std::fflush(stdout);
    return result;
}

int clic_c::handle_command_internal(const char* command, filter_c* filter, fixed_string_c* out)
{
    m_dispatcher->set_name_resolution(settings.domain_lookup);
    return user.aaa_authenticated ? m_dispatcher->handle_command(command, filter, out)
                                  : handle_managed_command(command, filter, out);
}

// The system manager authorizes and accounts whole commands, so their lines are collected here.
int clic_c::handle_managed_command(const char* command, filter_c* filter, fixed_string_c* out)
{
    append_line(m_pending_command, command);
    if (text_trim(command).empty())
        m_pending_command += ' ';
    parse_context_c context(false, m_dispatcher->get_typed_input(), user.is_root);
    init_context(context);
    const int parsed = m_dispatcher->parse_command(context, m_pending_command.c_str());
    m_last_tlvs = context;
    if (parsed == CLI_OK_COMMAND_CONTINUE)
        return CLI_OK;
    const std::string text = std::exchange(m_pending_command, {});
    if (parsed != CLI_OK)
        return parsed;

    const command_token_data_c* found = m_dispatcher->get_found_command();
    if (!found || found->has(attribute::aaa_auth_bypass))
        return m_dispatcher->handle_command(text.c_str(), filter, out);

    std::string expanded;
    cli_expand_command_line_log(expanded, context, 1);
    if (!clic_jux_api_authorize_cmd(user.name.c_str(), expanded.c_str(), user.privilege)) {
        std::printf("command authorization failed\n");
        return CLI_ERROR;
    }
    const auto type = found->has(attribute::system) ? JUX_ACCT_SYSTEM_COMMAND : JUX_ACCT_COMMAND;
    int record = 0;
    clic_jux_api_start_acct_cmd(&record, user.name.c_str(), expanded.c_str(), user.privilege, type,
                                std::time(nullptr));
    const int result = m_dispatcher->handle_command(text.c_str(), filter, out);
    clic_jux_api_stop_acct_cmd(record, user.name.c_str(), expanded.c_str(), user.privilege, type,
                               std::time(nullptr));
    return result;
}

bool clic_c::validate_command(const char* line)
{
    const server_read_lock_c lock(*m_server, m_lock);
    for (mode_c* mode = m_server->mode_tree.find_mode(get_mode_name()); mode;
         mode = mode->get_parent()) {
        parse_context_c context(false, m_dispatcher->get_typed_input(), user.is_root);
        init_context(context);
        if (mode->get_command(context, line))
            return true;
    }
    return false;
}

int clic_c::dispatch_file(const char* path, const char* shown_as, bool of_configuration)
{
    // There is one VLAN batch to a process, and the file may need it.
    if (cli_is_vlan_command_batch())
        m_dispatcher->pop_to(mode_path::configure);
    clic_command_dispatcher_c dispatcher(*this, send_match_g, send_rec_g);
    dispatcher.get_msg_xtra() = m_send_dispatcher->get_msg_xtra();
    dispatcher.set_privilege(user.privilege);
    dispatcher.init(m_server);
    dispatcher.build_clis_iib_cache();
    // The file's "exit" is to leave the file's mode, not the session's.
    const scoped_value_c current(m_dispatcher, &dispatcher);
    return dispatcher.dispatch_file(path, user.name.c_str(), m_server, shown_as, of_configuration);
}
