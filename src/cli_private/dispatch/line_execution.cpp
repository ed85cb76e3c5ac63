// The stages that run a line which has passed its checks, and those that follow.
#include "cli_private/dispatch/line_handler.h"

#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/mode_operations.h"
#include "cli_private/dispatch/redirection.h"
#include "cli_private/dispatch/service_requests.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/daemon/announcements.h"
#include "platform/aaa/static_role.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/component.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/runtime/msg_que.h"
#include "platform/runtime/server_requests.h"
#include "platform/runtime/service_records.h"
#include "platform/system/syserr.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

#include <sys/statvfs.h>

namespace {

bool is_cached_command(const command_token_data_c& command)
{
    return command.mode && command.mode->is_cached();
}

std::string_view without_platform_prefix(std::string_view line)
{
    constexpr std::string_view prefix = "quon ";
    line = text_trim(line);
    return line.starts_with(prefix) ? text_trim(line.substr(prefix.size())) : line;
}

// The platform prefix may stand before or after "no": "quon no debug ip" and "no quon debug ip"
// both count. "undebug" is accepted only without "no".
bool is_debug_command(std::string_view line)
{
    line = without_platform_prefix(line);
    if (line.starts_with("no "))
        return without_platform_prefix(line.substr(3)).starts_with("debug");
    return line.starts_with("debug") || line.starts_with("undebug");
}

/// Whoever wrote the redirected output, the command or a filter, a full device has likely cut it.
bool output_device_is_full()
{
    struct statvfs device {};
    // f_bavail counts the blocks open to unprivileged users, so a device with only reserved space
    // left is reported as full. If statvfs fails, the device is taken to have room.
    return redirection && statvfs(redirection_path.c_str(), &device) == 0 && device.f_bavail == 0;
}

} // namespace

// Settles who is offered the command, for the stages after this one. Where a service may take it
// over, or the command asks for it with pre_account, a record marked " (REDIRECT)" is written now,
// before the outcome is known; account writes the final one only if a service did take it.
line_handler_c::outcome_t line_handler_c::choose_road()
{
    m_for_port_profile =
        !g_cli_context_server && g_cli_redirect_mode == 1 && !cli_permission_config_session() &&
        (m_command->has(attribute::pp_redirect) || m_command->has(attribute::config_profile_aware));
    m_for_line_card = !g_cli_ignore_sp && m_command->has(attribute::sync_feature);
    if (m_command->has(attribute::pre_account) || m_for_port_profile || m_for_line_card)
        accounting_log_command(CLI_OK, true);
    return go_on;
}

line_handler_c::outcome_t line_handler_c::check_policy()
{
    // The bypass command is exempt because a policy that blocked it could not be got around from
    // the session. Commands of a cached mode are not checked here either.
    if (!g_cli_obr_mode || is_cached_command(*m_command) ||
        m_expanded == "terminal event-manager bypass" || qel_check_obr_policy(m_fq.c_str()) != 1)
        return go_on;
    m_dispatcher.error_print("%% Command blocked by event manager policy\n");
    return account_as(CLI_ERROR_POLICY_BLOCKED, CLI_ERROR_POLICY_BLOCKED);
}

/// Has the server undo, in their components, the recorded commands that this one does away with.
line_handler_c::outcome_t line_handler_c::dispatch_negations()
{
    // The last condition keeps the server from sending the request to itself when this code runs
    // as part of it. Lines that are only verified or stored in a profile must not undo anything.
    if (!m_command->has(attribute::send_expunged) || g_cli_verify_mode || g_config_profile_mode ||
        g_maintenance_profile_mode || !m_dispatcher.m_proxying ||
        cli_component_g.full_name.find(CLI_SERVER_COMPONENT) != std::string::npos)
        return go_on;
    // Asked before the first negation goes out, since a refusal afterwards would come too late to
    // keep the recorded commands.
    if (!confirm())
        return CLI_ERROR;
    // Only a negative answer is a failure. The command then ends with CLI_ERROR instead of running
    // on top of negations that were not all dispatched.
    if (cli_db_dispatch_negate_commands(CLI_SERVER_COMPONENT, m_fq.c_str(), m_context.mode_name,
                                        !m_command->has(attribute::auto_switch)) >= 0)
        return go_on;
    std::string masked;
    cli_expand_command_line_log(masked, m_context, true);
    m_dispatcher.error_print("%% cli: couldn't dispatch all negate commands for '%s'\n",
                             masked.c_str());
    return CLI_ERROR;
}

/// In a cached mode a command is only verified; it runs with the others when the mode is left.
line_handler_c::outcome_t line_handler_c::cache()
{
    if (m_for_port_profile && !confirm())
        return CLI_ERROR;
    // With run_locally the component receives the command with CLI_REASON_VERIFY, so it is checked
    // and not carried out.
    take_service_answer(m_for_port_profile ? ask_profile_service() : service_status::run_locally,
                        CLI_REASON_VERIFY);
    // Only a command that passed verification is kept for the later run. Its comment is stored
    // with it and then cleared, or it would be attached to the next command as well.
    if (m_result == CLI_OK && !m_command->has(attribute::dont_store)) {
        m_dispatcher.add_cache_commands(m_expanded.c_str(), m_dispatcher.m_comment.c_str());
        m_dispatcher.m_comment.clear();
    }
    return go_on;
}

line_handler_c::outcome_t line_handler_c::execute()
{
    if (is_cached_command(*m_command))
        return cache();
    if (g_colorize)
        std::fputs("\033[00m", stdout);
    std::fflush(stdout);

    const bool offered = m_for_line_card || m_for_port_profile;
    // In verify mode "configure session" is not sent anywhere: the static roles are exchanged for
    // the session role and the mode is entered, so that the lines after it are verified as part of
    // a session.
    if (!offered && g_cli_verify_mode && m_expanded.starts_with("configure session")) {
        cli_user_static_role_rem(static_role::config_profile | static_role::config_terminal);
        cli_user_static_role_add(static_role::config_session);
        apply_mode_change();
        return go_on;
    }
    if (offered && !confirm())
        return CLI_ERROR;

    // Starting from this value lets one path serve every case. With neither service involved it
    // stays as it is, and take_service_answer sends the command to its component.
    int status = service_status::line_card_unsupported;
    if (m_for_line_card)
        status = m_dispatcher.redirect_to_pelk(
            m_fq.c_str(), static_cast<unsigned>(m_command->timeout), &m_service_status);
    // The profile service is asked only if the line card did not take the command, so the two
    // never both handle it.
    if (m_for_port_profile && status == service_status::line_card_unsupported)
        status = ask_profile_service();
    take_service_answer(status, CLI_REASON_EXECUTE);
    return go_on;
}

/// Sends the command to its component, for `reason`, unless a service has taken it.
void line_handler_c::take_service_answer(int status, int reason)
{
    // Both values mean that no service has taken the command, so it runs in its component and
    // m_redirected stays unset for account.
    if (status == service_status::run_locally || status == service_status::line_card_unsupported) {
        m_result =
            m_dispatcher.send_command(m_context, m_expanded.c_str(), *m_command, reason, m_filter);
        return;
    }

    // From here on the result is the service's, and account has to follow up the redirect record.
    // The mode change is applied here because the command is not sent to its component.
    m_redirected = true;
    m_result = status;
    if (status == CLI_OK)
        apply_mode_change();
    else if (service_status::is_outcome_unknown(status))
        m_dispatcher.error_print(
            "Please check if command was successful using appropriate show commands\n");
    else if (status != service_status::already_reported &&
             status != service_status::line_card_reported)
        m_dispatcher.error_print("ERROR: %s\n", syserr2str(status));
}

// The order matters: the full device is detected before the accounting, so that the record shows
// the failure, and the debug command is saved last, once both results are known.
int line_handler_c::finish()
{
    if (is_config_command(*m_command) && is_success(m_result) && !g_cli_context_server)
        tirel_raise_config_done_notification(m_result);
    if (m_began_in_exec && enters_configuration(*m_command) &&
        m_stack.is_in(mode_path::configure) && g_cli_execution_mode == QEL_EXEC_INTERACTIVE)
        std::printf("Enter configuration commands, one per line.  End with CNTL/Z.\n");
    exit_config_profile_mode(m_expanded.c_str(), m_stack.get_mode_name());
    exit_maintenance_profile_mode(m_expanded.c_str(), m_stack.get_mode_name());
    note_interface_outcome();
    if (output_device_is_full()) {
        std::printf("Warning: No space left on device. Please check the output file.\n");
        // A script must not take a cut file for the whole output.
        if (is_success(m_result))
            m_result = CLI_ERROR;
    }

    // Accounting reads the failed ranges to leave them out of the record, so the reset has to come
    // after it. Without the reset they would be taken out of the next line's record too.
    const int accounted = account();
    qel_reset_failed_ranges();
    if (is_success(accounted) && is_success(m_result))
        save_debug_command();
    return m_result;
}

void line_handler_c::note_interface_outcome() const
{
    // Applies only while interfaces are returned to their defaults. In a profile the command is
    // stored, not run, so there is no outcome to note.
    if (g_cli_default_intf_mode != 1 || g_config_profile_mode || g_maintenance_profile_mode)
        return;
    std::string name;
    uint32_t ifindex = 0;
    if (!cli_fq_get_interface(m_fq, name) ||
        im_get_ifindex_frm_iod(im_get_if_by_name(name.c_str()), &ifindex) != 0)
        return;
    if (m_result == CLI_OK)
        add_to_success_interface_list(ifindex);
    else
        add_to_failed_interface_list(ifindex);
}

int line_handler_c::account() const
{
    // A redirected command already has its first record. The second one gives the real result and
    // is left out when the service never replied, as there is no result to give.
    if (m_redirected)
        return m_service_status == no_service_reply ? 0 : accounting_log_command(m_result, false);
    // The run of a library function accounts for itself, and a collected line does when it runs.
    if (m_command->has(attribute::pre_account) || runs_library_function(*m_command) ||
        (!cli_is_vlan_command_run() && m_command->mode_name == CLI_VLAN_MODE))
        return 0;
    // CLI_OK_DONT_RECORD is turned into plain CLI_OK for the record; finish still returns the
    // original value to its caller.
    return accounting_log_command(m_result == CLI_OK_DONT_RECORD ? CLI_OK : m_result, false);
}

void line_handler_c::save_debug_command() const
{
    // Only debug commands run by a component other than the client are saved, together with the
    // terminal name, or null when the message has none.
    if (m_command->handler_kind == handler_kind_t::component &&
        m_command->component != CLI_CLIENT_COMPONENT && is_debug_command(m_expanded))
        cli_save_debug_cmd(m_expanded.c_str(),
                           m_dispatcher.m_msg_xtra.string_or(field::tty_name, nullptr));
}
