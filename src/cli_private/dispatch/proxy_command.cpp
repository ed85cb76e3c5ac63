// A session's configuration commands go through the CLI server, which forwards and records them.
#include "cli_private/dispatch/command_dispatcher.h"

#include "cli_private/dispatch/command_timer.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/legacy_handlers.h"
#include "cli_private/dispatch/senders.h"
#include "cli_private/dispatch/xml_input.h"
#include "cli_private/grammar/command_search.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/runtime/ssnmgr.h"
#include "platform/system/control_c.h"
#include "platform/values/text.h"

namespace {

// Without a callback nothing is intercepted; otherwise any nonzero answer stops the command. The
// callback gets the rest of the line without its leading blanks, or null when there is none.
bool is_intercepted(const char* line, const char* next, const command_token_data_c& command)
{
    if (!g_cmd_xml_info.intercept_callback)
        return false;
    while (next && is_space(*next))
        ++next;
    return g_cmd_xml_info.intercept_callback(line, next, !command.has(attribute::can_filter),
                                             g_user_data) != 0;
}

bool goes_to_component(const command_token_data_c& command)
{
    return command.handler_kind == handler_kind_t::component &&
           !is_client_component(command.component);
}

} // namespace

int command_dispatcher_c::proxy_command(parse_context_c& context, const char* line,
                                        command_token_data_c& command, int reason, filter_c* filter)
{
    // The reply to a show command repeats the request that it answers.
    if (cmd_xml_is_requested() && m_found_command && m_found_command->has(attribute::can_filter)) {
        build_xmlin_get_header(select_component_of(*m_found_command));
        print_pnode_to_xmlin_doc(context, g_xmlin_default_ns, 0);
    }
    // Asked before the route is chosen, so the callback also sees commands that are not proxied.
    if (is_intercepted(line, m_next_command ? m_next_command : g_next_command, command))
        return CLI_ERROR_INTERCEPTED;
    // The proxy takes a command only when all three conditions hold; the qualified name calls this
    // class's own send_command without virtual dispatch.
    if (!m_proxying || !is_config_command(command) || !goes_to_component(command))
        return command_dispatcher_c::send_command(context, line, command, reason, filter);

    // A line that the batch takes ends here with success, before any confirmation, announcement or
    // sending.
    if (collect_in_vlan_batch(command, line, m_comment))
        return CLI_OK;
    if (!confirm(context, command))
        return CLI_ERROR;
    announce(command);

    // Kept apart because the wait below may leave full_name empty, and the error message still has
    // to name the component.
    const std::string requested =
        requested_full_name(command, component_tag_value(context, command));
    std::string full_name = requested;
    if (!await_first_instance(full_name, command)) {
        // A segment that its server has left resolves no name.
        output_error(full_name.empty() ? requested.c_str() : full_name.c_str(), nullptr,
                     cmd_control_c_check() ? CLI_ERROR_INTERRUPTED : CLI_ERROR_MSG_QUE);
        // An interrupted wait is reported differently to the user, but the caller gets the same
        // code as for a timeout.
        return CLI_ERROR_TIMEOUT;
    }
    return send_to_proxy(context, line, command, reason, filter, full_name);
}

int command_dispatcher_c::send_to_proxy(parse_context_c& context, const char* line,
                                        command_token_data_c& command, int reason, filter_c* filter,
                                        const std::string& full_name)
{
    std::string fq;
    m_mode_stack.get_fq_command(found_mode(context, command), fq, line);
    msg_c message;
    build_dispatch_msg(context, command, message, get_mode_fq_cmd(), fq.c_str(), line);
    // Arguments are checked before the reply queue is opened, so a refused command sends nothing.
    if (!check_command_arguments(message, command, line, context.mode_name))
        return CLI_ERROR;

    msg_que_c replies;
    // The queue has to be open before its address is put into the message.
    replies.open();
    message.add(field::original_command, command.command_name.view());
    message.add(field::original_sender_sap, replies.get_sap());
    if (!m_comment.empty())
        message.add(field::comment, m_comment);
    if (m_record_flags)
        message.add(field::command_crypt, static_cast<int32_t>(m_record_flags));
    message.set_timeout(reply_timeout(command));

    // The block ends the timer with the exchange itself, so the work on the reply is not timed.
    int result = CLI_OK;
    {
        const command_timer_c timer;
        result = cli_send_command_sap(ZEQ_SAP_CLI_SERVER, CLI_PROXY_HANDLER, reason, message, true,
                                      0, filter, &replies);
    }
    // Done before the result is examined, so that a failed command also gets its filter restored
    // and its failed ranges taken.
    restore_filter_commands(filter);
    cmd_failed_ranges_take(message);
    // Only a negative result is a failure. Returning here leaves m_comment as it was and skips the
    // session record, the mode change and the notifiees.
    if (result < 0) {
        report_failure(full_name.empty() ? command.component.c_str() : full_name, context, result,
                       message, filter);
        return result;
    }

    if (ssnmgr_is_session_command())
        ssnmgr_add_sua_cmd_to_session(line);
    // The comment belongs to one execution; a call for any other reason leaves it for later. It is
    // already in the message, so clearing it now loses nothing.
    if (reason == CLI_REASON_EXECUTE)
        m_comment.clear();
    // The reply is followed before the notifiees are told, and they hear only of executed
    // commands.
    follow_reply(context, line, command, message, fq);
    if (reason == CLI_REASON_EXECUTE)
        send_notifiees(context, line, command, filter);
    keep_mode_data(message, command);
    return result;
}
