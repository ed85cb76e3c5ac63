#include "cli_private/dispatch/match.h"

#include "cli_private/grammar/command_token_data.h"
#include "cli_private/modes/mode.h"
#include "platform/runtime/component.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

namespace {

int refuse_missing_access_point()
{
    cli_syslog(LOG_CRIT, "Service may not be running");
    return CLI_ERROR_MSG_QUE;
}

} // namespace

int match_c::match_send(const char* full_name, command_token_data_c& command, int reason,
                        msg_c& msg, int wait, zeq_sap_t sap, filter_c* filter)
{
    return match_send(full_name, command.command_name.c_str(), reason, msg, wait, sap, filter);
}

int match_c::match_send(const char*, const char* handler, int reason, msg_c& msg, int wait,
                        zeq_sap_t sap, filter_c* filter)
{
    return sap == 0 ? refuse_missing_access_point()
                    : cli_send_command_sap(sap, handler, reason, msg, wait, m_flags, filter);
}

int match_c::match_send(const char*, command_token_data_c& command, int reason, msg_c& msg,
                        int wait, zeq_sap_t sap, filter_c* filter, msg_que_c* send_queue,
                        msg_que_c* reply_queue)
{
    if (sap == 0)
        return refuse_missing_access_point();
    return cli_send_command_sap(sap, command.command_name.c_str(), reason, msg, wait, m_flags,
                                filter, reply_queue, send_queue);
}

match_comp_tag_c::match_comp_tag_c(const char* component, const char* tag, unsigned interface_rule)
    : m_full_tag_name(cli_format_comp_tag_name(component, tag ? tag : "")),
      m_interface_rule(interface_rule != 0)
{
    set_name(component);
}

bool match_comp_tag_c::is_mine(const char* full_name) const
{
    return full_name && equals_ignoring_case(full_name, m_full_tag_name);
}

bool match_comp_tag_c::is_mine(const char* full_name, const command_token_data_c& command) const
{
    const bool names_instance_of_interface =
        command.mode && command.mode->is_interface() && !command.component_tag.empty();
    return is_mine(full_name) && !(m_interface_rule && names_instance_of_interface);
}

int match_comp_tag_c::match_send(const char* full_name, command_token_data_c& command, int reason,
                                 msg_c& msg, int wait, zeq_sap_t sap, filter_c* filter)
{
    if (!is_mine(full_name, command))
        return CLI_OK;
    return match_c::match_send(full_name, command.command_name.c_str(), reason, msg, wait, sap,
                               filter);
}

int match_comp_tag_c::match_send(const char* full_name, const char* handler, int reason, msg_c& msg,
                                 int wait, zeq_sap_t sap, filter_c* filter)
{
    return is_mine(full_name)
               ? match_c::match_send(full_name, handler, reason, msg, wait, sap, filter)
               : CLI_OK;
}

match_ifname_c::match_ifname_c(const char* component, const char* tag, const char* interface_name)
    : match_comp_tag_c(component, tag, 0), m_interface_name(interface_name)
{
}

int match_ifname_c::match_send(const char* full_name, const char* handler, int reason, msg_c& msg,
                               int wait, zeq_sap_t sap, filter_c* filter)
{
    std::string interface;
    if (!cli_fq_get_interface(msg.string_or(field::fq_command), interface) ||
        interface != m_interface_name)
        return CLI_OK;
    return match_comp_tag_c::match_send(full_name, handler, reason, msg, wait, sap, filter);
}
