#include "cli_private/dispatch/line_handler.h"

#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/modes/server_state.h"
#include "platform/aaa/role_check.h"
#include "platform/log/debug.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/values/filter.h"

int command_dispatcher_c::handle_command(const char* line, filter_c* filter, fixed_string_c*)
{
    if (!m_clis) {
        cli_debug_history("log: m_clis is not initialized!!");
        return CLI_ERROR_CLI_SERVER_COMMUNICATION;
    }
    return line_handler_c(*this, line ? line : "", filter).run();
}

line_handler_c::line_handler_c(command_dispatcher_c& dispatcher, const char* line, filter_c* filter)
    : m_dispatcher(dispatcher), m_stack(dispatcher.m_mode_stack), m_line(line), m_filter(filter),
      m_scope(dispatcher, filter),
      m_context(dispatcher.m_resolves_names && dispatcher.m_clis->get_dns_lookup(),
                dispatcher.m_typed_input, false),
      m_began_in_exec(m_stack.is_in(mode_path::exec)), m_text(line)
{
}

int line_handler_c::run()
{
    cli_user_static_role_redundancy(g_cli_sup_state);
    qel_reset_failed_ranges();
    echo_from_file();
    if (m_dispatcher.m_recorder.record_only)
        return record();

    const outcome_t early = run_stages({
        &line_handler_c::prepare,
        &line_handler_c::skip_other_target,
        &line_handler_c::identify_terminal,
        &line_handler_c::authorize,
        &line_handler_c::add_to_xml_document,
        &line_handler_c::verify_only,
        &line_handler_c::check_xml_output,
        &line_handler_c::select_config_in_xml,
        &line_handler_c::store_in_config_profile,
        &line_handler_c::store_in_maintenance_profile,
        &line_handler_c::echo_command,
        &line_handler_c::check_roles,
        &line_handler_c::check_config_lock,
        &line_handler_c::check_supervisor,
        &line_handler_c::check_bootstrap,
        &line_handler_c::print_time_stamp,
        &line_handler_c::collect_if_virtual,
        &line_handler_c::check_remote_shell,
        &line_handler_c::choose_road,
        &line_handler_c::check_policy,
        // The first stage that changes anything: nothing after it may refuse the line.
        &line_handler_c::dispatch_negations,
        &line_handler_c::execute,
    });
    return early ? *early : finish();
}

line_handler_c::outcome_t line_handler_c::prepare()
{
    return run_stages({
        &line_handler_c::parse,
        &line_handler_c::take_comment,
        &line_handler_c::erase_from_history,
        &line_handler_c::refuse_unsupported,
        &line_handler_c::attach_filter,
        &line_handler_c::enter_found_mode,
        &line_handler_c::expand,
    });
}

line_handler_c::outcome_t line_handler_c::run_stages(std::initializer_list<stage_t> stages)
{
    for (const stage_t stage : stages)
        if (const outcome_t outcome = (this->*stage)())
            return outcome;
    return go_on;
}

const char* line_handler_c::role_refusal() const
{
    // The commands of every mode answer to no role, unless they show what a role may keep back.
    if (is_global_command(*m_command))
        return prints_configuration(*m_command) ? check_configuration_permission() : nullptr;
    cli_role_parse_info_t info;
    set_cli_role_parse_info(info, m_expanded, m_fq, {}, &m_context.role_attributes,
                            m_command->scope);
    set_cli_role_chmode_info(info, m_command->chmode_mode);
    if (prints_configuration(*m_command))
        set_cli_role_shows_configuration(info);
    cli_user_static_role_redundancy(g_cli_sup_state);
    return check_user_permission(info) == 1 ? nullptr : info.error;
}

bool line_handler_c::confirm()
{
    if (!m_dispatcher.confirm(m_context, *m_command))
        return false;
    m_dispatcher.m_confirmed_command = m_command;
    return true;
}

/// Takes a pipe that the dispatcher carries out itself off both lists; false when there is none.
bool line_handler_c::remove_pipe(const char* word)
{
    if (!m_filter || !m_dispatcher.m_filter_commands.del(word))
        return false;
    m_dispatcher.restore_filter_commands(m_filter);
    return true;
}

int line_handler_c::ask_profile_service()
{
    return m_dispatcher.redirect_to_sap(m_fq.c_str(), static_cast<unsigned>(m_command->timeout),
                                        &m_service_status, g_config_profile_mode,
                                        g_maintenance_profile_mode);
}

int line_handler_c::account_as(int result, int line_result)
{
    accounting_log_command(result, false);
    return line_result;
}

mode_change_t line_handler_c::apply_mode_change()
{
    return m_dispatcher.switch_mode_for_line(m_expanded.c_str(), m_fq.c_str(), *m_command,
                                             m_context);
}
