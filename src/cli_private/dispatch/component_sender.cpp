#include "cli_private/dispatch/senders.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/command_timer.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/legacy_handlers.h"
#include "cli_private/dispatch/match.h"
#include "cli_private/dispatch/redirection.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/component.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

namespace {

constexpr size_t max_collected = 16;
constexpr unsigned command_send_flags = 1;

constexpr std::string_view multicast_components[] = {"pim", "pim6", "igmp"};

} // namespace

component_sender_c::component_sender_c(command_dispatcher_c& dispatcher,
                                       const outgoing_command_t& outgoing)
    : outgoing_command_t(outgoing), m_dispatcher(dispatcher),
      m_tag_value(component_tag_value(context, command))
{
    dispatcher.m_mode_stack.get_fq_command(found_mode(context, command), m_fq, line);
}

int component_sender_c::run()
{
    bool delivered = true;
    {
        if (redirection && m_setup_redirection(true) < 0)
            return CLI_ERROR;
        const scope_exit_c close([&delivered] { delivered = close_redirection(true); });
        const bool is_own = command.component == CLI_CLIENT_COMPONENT;
        if (!(is_own ? call_client() : serve_targets()) || m_result < 0)
            return m_result;
    }

    m_dispatcher.follow_reply(context, line, command, m_message, m_fq);
    if (reason == CLI_REASON_EXECUTE) {
        record();
        m_dispatcher.send_notifiees(context, line, command, filter);
    }
    m_dispatcher.keep_mode_data(m_message, command);
    // The command has done its work, but the user has not got its output.
    return delivered ? m_result : CLI_ERROR;
}

void component_sender_c::build_message()
{
    m_message.reset();
    m_dispatcher.build_dispatch_msg(context, command, m_message, m_dispatcher.get_mode_fq_cmd(),
                                    m_fq.c_str(), line);
    m_message.set(field::command, command.command_name.view());
    m_message.set(field::reason, reason);
    m_message.set_timeout(reply_timeout(command));
}

bool component_sender_c::call_client()
{
    build_message();
    msg_c reply;
    m_result = command_context_c::call_command(m_message, &reply);
    m_message = reply;
    // The handlers say why they fail; nobody speaks for one that is missing.
    if (m_result == CLI_ERROR_COMMAND_NAME_NOT_FOUND)
        m_dispatcher.output_error(command.component.c_str(), command.command_name.c_str(),
                                  m_result);
    return m_result != CLI_ABORTED;
}

/// Routing and multicast processes come and go with the very configuration that they are sent.
bool component_sender_c::waits_for_component() const
{
    if (is_interface_command(command) && cli_is_router_component(command.component.c_str()))
        return false;
    return !is_config_command(command) ||
           std::ranges::count(multicast_components, command.component.view()) == 0;
}

bool component_sender_c::has_next_target(std::string& full_name, int& index)
{
    full_name.clear();
    if (m_tag_value.empty())
        m_dispatcher.lookup_full_name(full_name, command, &index);
    return send_command_has_next_target(m_tag_value, full_name, command.component);
}

bool component_sender_c::serve_targets()
{
    const std::string requested = requested_full_name(command, m_tag_value);
    std::string full_name = requested;
    m_dispatcher.lookup_full_name(full_name, command, &m_index);
    g_cmd_xml_info.send_path = cmd_send_path_t::component;
    do {
        ++m_index;
        if (waits_for_component() && !m_dispatcher.wait_for_component(full_name, command)) {
            m_dispatcher.error_print("Note: %s process currently not running\n",
                                     text_upper(full_name.empty() ? requested : full_name).c_str());
            // Configuration is kept for the component to find when it is back; a command that
            // only asks has got no answer, and fails.
            if (!is_config_command(command))
                m_result = CLI_ERROR_DEAD_COMPONENT;
            return true;
        }
        const auto instance =
            find_component_instance(*m_dispatcher.m_clis, m_dispatcher.m_lock, full_name.c_str());
        if (instance && instance->is_alive() && !send_to(full_name, *instance))
            return false;
    } while (has_next_target(full_name, m_index));
    return true;
}

bool component_sender_c::send_to(const std::string& full_name, const component_instance_t& instance)
{
    if (std::string next; cmd_xml_is_requested()) {
        if (int index = m_index; !has_next_target(next, index))
            g_cmd_xml_info.flags |= CMD_XML_LAST_REPLY;
    }
    build_message();
    if (!check_command_arguments(m_message, command, line, context.mode_name)) {
        m_result = CLI_ERROR;
        return false;
    }

    {
        match_c& matcher = m_dispatcher.m_matcher;
        const unsigned flags = matcher.get_flags();
        matcher.set_flags(command_send_flags);
        cmd_txh_t* transaction = cmd_output_format == CMD_OUTPUT_XML
                                     ? args_to_txh(context, line, command, false)
                                     : nullptr;
        const scope_exit_c restore([&] {
            matcher.set_flags(flags);
            m_dispatcher.restore_filter_commands(filter);
            args_to_txh_cleanup(transaction);
        });
        const command_timer_c timer;
        m_result = m_dispatcher.m_collected_send
                       ? send_collected(full_name, instance.sap)
                       : matcher.match_send(full_name.c_str(), command, reason, m_message, true,
                                            instance.sap, filter);
    }

    // The command may well have been the one that ended the process.
    if (!waits_for_component() && m_result != CLI_ERROR && !instance.is_alive())
        m_result = CLI_OK;
    return take_result(full_name);
}

int component_sender_c::send_collected(const std::string& full_name, zeq_sap_t sap)
{
    if (!m_collecting_queue)
        m_collecting_queue.emplace().open();
    msg_c copy = m_message;
    if (copy.count() != m_message.count()) {
        std::printf("Failed to copy message for match_send()\n");
        return CLI_ERROR;
    }
    m_collecting_queue->clear();
    const int result =
        m_dispatcher.m_matcher.match_send(full_name.c_str(), command, reason, copy, true, sap,
                                          filter, &*m_collecting_queue, &*m_collecting_queue);
    m_message = copy;
    if (m_collected.size() < max_collected)
        m_collected.push_back(copy);
    else
        std::printf("%s: Exceeded number of components. Number of components = %zu\n",
                    "send_command", max_collected);
    return result;
}

bool component_sender_c::take_result(const std::string& full_name)
{
    if (m_result < 0)
        m_dispatcher.report_failure(full_name, context, m_result, m_message, filter);
    return m_result != CLI_ABORTED && m_result != CLI_ERROR_BACK_TO_CONFIG &&
           m_result != CLI_ERROR_INTERRUPTED;
}

void component_sender_c::record()
{
    if (m_result == CLI_OK_DONT_RECORD || !is_config_command(command) ||
        m_dispatcher.m_mode_stack.is_in(mode_path::exec))
        return;
    wrq_sched_may_yield();
    m_dispatcher.m_recorder.add_command(m_fq.c_str(), m_dispatcher.m_comment.c_str(),
                                        m_dispatcher.m_record_flags);
    m_dispatcher.m_comment.clear();
    m_dispatcher.m_pending.clear();
}
