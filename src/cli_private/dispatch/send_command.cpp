// What all commands pass on their way out: confirmation, the choice of the road, the message.
#include "cli_private/dispatch/command_dispatcher.h"

#include "cli_private/common/host_util.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/legacy_handlers.h"
#include "cli_private/dispatch/match.h"
#include "cli_private/dispatch/senders.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_private/running_config/list_members.h"
#include "cli_tirel/session/session.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_xml.h"
#include "qel/handler.h"

#include <glib.h>

namespace {

/// Values of g_cli_user_mode.
constexpr int upgrading = 2;
constexpr int upgrading_system = 5;

void set_from_argument(msg_c& msg, std::string_view field, const tlv_ptrs_c& args,
                       const string_c& label)
{
    // The field stays absent when the command names no such label or the line does not give the
    // argument.
    if (const char* text = nullptr; !label.empty() && args.get_string(label, &text))
        msg.set(field, text);
}

void set_mode_data(msg_c& msg, const mode_stack_c& stack)
{
    // keep_mode_data() takes the same field back from a reply, so both sides must keep to a
    // uint32_t.
    if (uint32_t data = 0; stack.get_mode_data(&data))
        msg.set(tlv_type::opaque, field::mode_session_data, &data, sizeof data);
}

/// For a range, the server tells the notifiees of a command that it spreads over the members: only
/// it knows which members took the command. A handler of the shell's own runs once for them all.
bool server_tells_members(const command_token_data_c& command)
{
    return command.handler_kind == handler_kind_t::component &&
           !is_client_component(command.component);
}

/// The command `fq` that has just entered the range has not run inside it.
bool ran_inside_range(const mode_stack_c& stack, std::string_view fq)
{
    // If the command's full name equals the stack's, the top entry is the mode that the command
    // itself opened, and it is left out. With three entries, such a command has only index 1
    // checked; another command has 1 and 2 checked. Index 0 is skipped in both cases.
    const int around = stack.get_size() - (fq == stack.get_fq() ? 1 : 0);
    for (int i = 1; i < around; ++i)
        if (is_inside_range(stack[i]->args))
            return true;
    return false;
}
} // namespace

int reply_timeout(const command_token_data_c& command)
{
    // A timeout of 0 means that the command sets none of its own.
    return command.timeout ? command.timeout : msg_c::DEFAULT_TIMEOUT;
}

std::string requested_full_name(const command_token_data_c& command, std::string_view tag_value)
{
    // Component "abc" with tag "2" gives "abc-2"; without a tag it stays "abc".
    std::string name = command.component.c_str();
    if (!tag_value.empty())
        name.append("-").append(tag_value);
    return name;
}

bool collect_in_vlan_batch(const command_token_data_c& command, const char* line,
                           std::string& comment)
{
    // Only lines of the VLAN mode are collected, and not while the bypass is on or a VLAN command
    // is already being run. False sends the line down the usual road.
    if (g_cli_config_batch_exec_bypass || command.mode_name != CLI_VLAN_MODE ||
        cli_is_vlan_command_run())
        return false;
    // The comment goes in ahead of its line. The exchange empties the caller's string in the same
    // step, so that the comment is not added again with a later line.
    if (!comment.empty())
        cli_process_vlan_config_command(std::exchange(comment, {}).c_str());
    // The batch reports 0 when it has taken the line.
    return cli_process_vlan_config_command(line) == 0;
}

bool command_dispatcher_c::confirm(parse_context_c& context, command_token_data_c& command)
{
    // The comparison is by address: the very command object that was confirmed earlier passes
    // without asking the user twice.
    if (m_confirmed_command == &command)
        return true;
    if (!cli_can_I(context, command))
        return false;
    // The tests run from left to right, so the question is put only for a command marked for it,
    // and only during an upgrade. Outside one, the marked command passes silently.
    return !command.has(attribute::warn_during_issu) ||
           (g_cli_user_mode != upgrading && g_cli_user_mode != upgrading_system) ||
           cli_can_i("this command might affect the software upgrade currently in progress, are "
                     "you sure you want to continue (yes/no)",
                     true);
}

int command_dispatcher_c::send_command(parse_context_c& context, const char* line,
                                       command_token_data_c& command, int reason, filter_c* filter)
{
    cmd_xml_init_transaction();
    cmd_free_g_cmd_txh();
    // This stands before confirm() because a collected line does not run yet: it returns CLI_OK
    // without a question and without being announced.
    if (m_proxying && collect_in_vlan_batch(command, line, m_comment))
        return CLI_OK;
    // A refusal ends here, before announce() has changed any of the shared state.
    if (!confirm(context, command))
        return CLI_ERROR;
    announce(command);

    // The struct holds references to this call's context and command. The senders below are
    // temporaries that end with their run(), so they do not outlive them.
    const outgoing_command_t outgoing{context, line, command, reason, filter};
    switch (command.handler_kind) {
    case handler_kind_t::script:
        return run_script(context, command);
    case handler_kind_t::function:
    case handler_kind_t::sap:
    case handler_kind_t::show_run:
        return local_handler_c(*this, outgoing).run();
    // Any handler kind not named above, the component kind among them, travels as a message.
    default:
        return component_sender_c(*this, outgoing).run();
    }
}

/// Tells the platform and the session's trace ring which command is about to run.
void command_dispatcher_c::announce(const command_token_data_c& command)
{
    // build_dispatch_msg() reads this index back with cmd_get_comp_index(), so announce() has to
    // come before the message is built.
    cmd_set_comp_index(component_index_of(command));
    g_cmd_cid = command.command_id;
    // The pointer is null when there is no status to mark.
    if (g_cli_history_status)
        *g_cli_history_status = '+';
}

void command_dispatcher_c::build_dispatch_msg(parse_context_c& context,
                                              command_token_data_c& command, msg_c& msg,
                                              const char* fq_parent, const char* fq_command,
                                              const char* line)
{
    msg.set(field::fq_parent, fq_parent);
    msg.set(field::fq_command, fq_command);
    msg.set(field::command_line, line);
    msg.set(field::mode, get_mode_name());
    msg.set(field::session_username, g_cli_user_name);
    msg.set(field::session_privilege, m_privilege);
    msg.set(field::component, command.component.view());
    msg.set(field::session_id, g_cli_session_id);
    set_from_argument(msg, field::tag, context, command.component_tag);
    set_from_argument(msg, field::mode_tag, context, command.chmode_tag);
    // Flags such as this one are set only when they hold; a receiver has to read an absent field
    // as "no".
    if (g_rollback_command)
        msg.set(field::is_rollback, 1);
    set_mode_data(msg, m_mode_stack);
    // Either the command's own attribute or the keyword "show" among the arguments makes the line
    // transient.
    if (command.has(attribute::transient) || context.has_keyword("show"))
        msg.set(field::is_transient, 1);
    if (!command.cmd_data_text.empty())
        msg.set(field::command_data, command.cmd_data_text.view());
    for (const tlv_c* extra : m_msg_xtra)
        msg.set(*extra);
    // The value is the one that announce() stored for this command.
    msg.set(field::component_index, cmd_get_comp_index());
    if (g_cli_get_next)
        msg.set(field::get_next, g_cli_get_next);
    m_mode_stack.add_stack_commands(msg);
    msg.set_cmd_args(context);
    // The timeout is passed on as it stands, even when 0, whereas send_notifiees() replaces 0 with
    // the default.
    msg.set_timeout(m_timeout);
}

/// A filter uses its list up when it starts the programs.
void command_dispatcher_c::restore_filter_commands(filter_c* filter)
{
    if (filter)
        filter->set_filter_cmd_list(m_filter_commands);
}

void command_dispatcher_c::report_failure(const std::string& component, const tlv_ptrs_c& args,
                                          int result, const msg_c& reply, filter_c* filter)
{
    // This result asks for a mode change and is not reported as an error: no text is printed, and
    // m_error_text keeps its value.
    if (result == CLI_ERROR_BACK_TO_CONFIG) {
        m_mode_stack.pop_to(mode_path::configure);
        return;
    }
    // The line is rebuilt from its arguments in masked form, so that the error output does not
    // repeat a secret that was typed.
    std::string masked;
    cli_expand_command_line_log(masked, args, true);
    output_error(component.c_str(), masked.c_str(), result);
    // The component's own error text is kept only for an unfiltered command, and not after an
    // interruption.
    if (!filter && result != CLI_ERROR_INTERRUPTED)
        m_error_text = reply.string_or(field::error_string);
}

/// Applies the command's mode change. A component may have reworded the line; `fq` then follows.
void command_dispatcher_c::follow_reply(parse_context_c& context, const char* line,
                                        command_token_data_c& command, const msg_c& reply,
                                        std::string& fq)
{
    // A reply without a command line means that the typed one stands.
    const char* accepted = reply.string_or(field::command_line, line);
    // The caller's `fq` was made from the typed line and still fits if the text is unchanged.
    // Otherwise it is built anew before the mode switch, which would else enter the mode under the
    // old name.
    if (std::strcmp(accepted, line) != 0)
        m_mode_stack.get_fq_command(found_mode(context, command), fq, accepted);
    switch_mode_for_line(accepted, fq.c_str(), command, context);
}

void command_dispatcher_c::keep_mode_data(const msg_c& reply, const command_token_data_c& command)
{
    const tlv_c* data = reply.find(tlv_type::opaque, field::mode_session_data);
    // The length is checked before the cast, since data of another size is not a uint32_t. Data
    // that comes with a command leaving its mode is ignored.
    if (data && data->length() == sizeof(uint32_t) && !leaves_mode(command))
        m_mode_stack.set_mode_data(*data->as<uint32_t>());
}

void command_dispatcher_c::send_notifiees(parse_context_c& context, const char* line,
                                          command_token_data_c& command, filter_c* filter)
{
    if (command.notifiees.count() == 0)
        return;
    // The message is built once, after the command's mode change if there was one, and is copied
    // for each receiver below.
    msg_c message;
    std::string fq;
    message.add(field::fq_parent, m_mode_stack.get_fq());
    message.add(field::fq_command,
                m_mode_stack.get_fq_command(found_mode(context, command), fq, line));
    message.add(field::command_line, line);
    message.add(field::mode, get_mode_name());
    m_mode_stack.add_stack_commands(message);
    message.add(m_msg_xtra);
    if (g_rollback_command)
        message.set(field::is_rollback, 1);
    set_mode_data(message, m_mode_stack);
    // For a component command inside a range, the shell stays silent and leaves the notifying to
    // the server. A send that was collected, or a handler of the shell's own, goes on to the loop.
    if (!m_collected_send && server_tells_members(command) &&
        (ran_inside_range(m_mode_stack, fq) || is_inside_range(m_msg_xtra)))
        return;
    message.set_cmd_args(context);
    message.set_timeout(m_timeout ? m_timeout : msg_c::DEFAULT_TIMEOUT);

    comp_tag_s* instances = nullptr;
    // Set up before the list is filled, so that the copy is released however the function ends.
    const scope_exit_c release([&] { cleanup_comp_tag_list(instances); });
    {
        // The lock covers only the copying. The sends below may wait for replies, and holding it
        // through them would keep the server's data locked for as long.
        const server_read_lock_c lock(*m_clis, m_lock);
        copy_comp_tag(m_clis->comp_tags, &instances);
    }
    for (const std::string_view notifiee : command.notifiees) {
        for (const comp_tag_s* node = instances; node; node = node->next) {
            // An instance is passed over if it has another name, no access point, or a dead
            // process. Several live instances of one notifiee each get the message.
            if (notifiee != node->name->str || node->sap == 0 || cli_is_proc_dead(node->epid))
                continue;
            msg_c copy = message; // a send turns its message into the reply
            // The result is not used: a notifiee that fails does not change the outcome of the
            // command.
            m_matcher.match_send(node->display_name->str, command, CLI_REASON_NOTIFY, copy, true,
                                 node->sap, filter);
        }
    }
}
