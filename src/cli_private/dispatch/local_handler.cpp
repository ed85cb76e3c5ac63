#include "cli_private/dispatch/senders.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/session_seam.h"
#include "cli_private/dispatch/command_timer.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/handler_services.h"
#include "cli_private/dispatch/legacy_handlers.h"
#include "cli_private/dispatch/output_pipes.h"
#include "cli_private/dispatch/redirection.h"
#include "cli_tirel/handlers/handler_run.h"
#include "cli_tirel/jobs/execute.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/ssnmgr.h"
#include "platform/system/control_c.h"

#include <csignal>
#include <ctime>

const char* g_cmd_showfunc_name = "";
const char* g_cmd_showfunclib_name = "";

namespace {

void forget_forced_mode()
{
    std::free(std::exchange(g_forced_chmode, nullptr));
}

void print_iteration(int number)
{
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    ctime_r(&now, text);
    text[std::strcspn(text, "\n")] = '\0';
    std::printf("\033[1;1HIteration %d %s\n", number, text);
    std::fflush(stdout);
}

} // namespace

local_handler_c::local_handler_c(command_dispatcher_c& dispatcher,
                                 const outgoing_command_t& outgoing)
    : outgoing_command_t(outgoing), m_dispatcher(dispatcher), m_stack(dispatcher.m_mode_stack)
{
    m_stack.get_fq_command(found_mode(context, command), m_fq, line);
    if (!is_exec_mode(command.mode_name))
        m_stack.add_stack_commands(m_args);
    m_args.add(context);
    m_slot = cli_get_slot_nb(context, command);
    if (m_slot == 0)
        m_slot = m_stack.get_slot();
    m_mode_data.is_set = m_stack.get_mode_data(&m_mode_data.value);
}

int local_handler_c::run()
{
    cmd_last_filter_pid = 0;
    clic_vrf_name_to_id_to_env(nullptr);
    forget_forced_mode();
    const scope_exit_c forget(forget_forced_mode);

    if (command.has(attribute::can_filter) && redirection && m_setup_redirection(true) < 0)
        return CLI_ERROR;
    const int result = g_cli_loop_it ? repeat() : run_once();
    // The output of a handler that was cut short is not worth sending anywhere.
    const bool cut_short = runs_library_function(command) &&
                           (g_cli_eol_exit_status == SIGINT || g_cli_eol_exit_status == SIGPIPE);
    const bool delivered = close_redirection(!cut_short);

    if (result == CLI_OK)
        conclude();
    // The command has done its work, but the user has not got its output.
    return delivered || result < CLI_OK ? result : CLI_ERROR;
}

int local_handler_c::repeat()
{
    const std::chrono::seconds pause(g_cli_loop_it_pause);
    std::fputs("\033[2J", stdout);
    cmd_control_c_monitor();
    for (int iteration = 1;; ++iteration) {
        print_iteration(iteration);
        const int result = run_once();
        if (result != CLI_OK || cli_wait_until(pause, cmd_control_c_check))
            return result;
        m_dispatcher.restore_filter_commands(filter);
    }
}

int local_handler_c::run_once()
{
    const bool filtered = filter && command.has(attribute::can_filter);
    if (filtered) {
        filter->m_exec_cmd_list();
        cmd_last_filter_pid = filter->m_cmd_list_last_pid();
    }
    const int result = call_handler();
    std::fflush(stdout);
    // The filters' own messages have told the user what went wrong.
    if (filtered && !filter->m_wait_cmd_list() && result >= CLI_OK)
        return CLI_ERROR;
    return result;
}

int local_handler_c::call_handler()
{
    const command_timer_c timer;
    if (command.handler_kind == handler_kind_t::sap) {
        const scoped_value_c current(g_ctx, &context);
        g_cmd_xml_info.send_path = cmd_send_path_t::access_point;
        return send_tirel_command(m_args, line, command, m_slot, &m_mode_data,
                                  leaves_mode(command));
    }

    g_cmd_xml_info.send_path = cmd_send_path_t::library;
    const int result = m_dispatcher.send_legacy_command(m_args, context, line, command);
    if (result == CLI_OK && command.has(attribute::session_aware_dummy) &&
        ssnmgr_is_session_command())
        ssnmgr_add_sua_cmd_to_session(line);
    return result;
}

void local_handler_c::conclude()
{
    if (reason == CLI_REASON_EXECUTE)
        m_dispatcher.send_notifiees(context, line, command, filter);
    m_dispatcher.switch_mode_for_line(line, m_fq.c_str(), command, context);
    // Both belong to the mode that the command has entered, if it entered one. A mode starts
    // without data: that of the mode around it, which the handler was sent, is not its own.
    if (m_mode_data.returned && !leaves_mode(command))
        m_stack.set_mode_data(m_mode_data.value);
    if (!command.chmode_mode.empty() && !leaves_mode(command))
        m_stack.set_slot(m_slot);
}

int command_dispatcher_c::send_legacy_command(tlv_ptrs_c& args, parse_context_c& context,
                                              const char* line, command_token_data_c& command)
{
    if (command.handler_function.empty() || command.handler_library.empty()) {
        std::printf("ERROR: internal: no handler/lib found\n");
        return CLI_ERROR;
    }
    const scoped_value_c show_function(g_cmd_showfunc_name, command.show_function.c_str());
    const scoped_value_c show_library(g_cmd_showfunclib_name, command.show_library.c_str());
    const legacy_param_ptr block(create_legacy_param(args, command, line, context.mode_name));
    if (!block || !perform_runtime_cmd_arg_check(block.get(), command, args))
        return CLI_ERROR;
    block->show_feature_sap = static_cast<uint32_t>(command.show_feature_sap);
    block->show_feature_index = static_cast<uint32_t>(command.show_feature_index);
    return tirel_execute_command(&g_eol_node, block.get(), 0, get_mode_name());
}
