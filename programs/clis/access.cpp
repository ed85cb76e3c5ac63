// Who may ask what of the server. The sender is whom the kernel names; no field says who it is.

#include "programs/clis/server.h"

#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/component_lookup.h"
#include "platform/aaa/identity.h"
#include "platform/aaa/role_check.h"
#include "platform/runtime/debug_requests.h"
#include "platform/runtime/server_requests.h"
#include "platform/runtime/tty_message.h"
#include "platform/system/root.h"
#include "platform/transport/command_wire.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

namespace {

/// Requests that carry no command, and the command that a sender must be allowed to run for each.
constexpr struct {
    // Compared with the request's handler, or for two kinds of relayed request with the original
    // command the relay carries.
    std::string_view handler;
    const char* command;
} equivalents[] = {
    {debug_request::show_flags, "show debug"},
    {CLI_TTY_WRITE_REQUEST, "send all"},
    {server_request::get_running_config, "show running-config"},
    {server_request::get_saved_config, "show running-config"},
    {server_request::get_lock_holder, "rollback"},
    {server_request::write_memory, "write memory"},
    {server_request::erase_startup, "write erase"},
    {server_request::replace_startup, "copy running-config startup-config"},
    {server_request::commit_confirm, "commit confirmed"},
    {server_request::stop_commit_confirm, "commit"},
};

bool is_about_own_shell(const request_t& request)
{
    // Both fields come from the sender, so the tag counts only when it is the decimal process id
    // that the message itself yields. A process can thus speak for no shell but its own.
    return request.msg.string_or(field::component) == CLI_CLIENT_COMPONENT &&
           request.msg.string_or(field::tag) ==
               std::to_string(zeq_sender_pid(request.message.get()));
}

bool may_receive(const server_t& server, const command_token_data_c& definition, zeq_sap_t sap)
{
    // The sap alone is not enough: the instance that owns it must also be a target of the
    // definition. A sap that no listed instance has gives false.
    for (const comp_tag_c* tag : server.state.comp_tags)
        if (tag->get_sap() == sap && definition.is_target(tag->get_name().c_str()))
            return true;
    return false;
}

/// Whether the request's handler is one that its command leads to.
bool handler_fits(const server_t& server, const request_t& request, const parsed_command_t& command)
{
    const std::string_view handler = request.handler();
    const command_token_data_c& definition = *command.definition;
    // These three are accepted for any command that parses. The role checks still follow in
    // admit_command.
    if (handler == CLI_PROXY_HANDLER || handler == server_request::db_dispatch_negate ||
        handler == server_request::db_handle_command)
        return true;
    // A relay names its own command and destination, so both are held against the parsed
    // definition before the message may go on.
    if (handler == CLI_RELAY_HANDLER)
        return definition.command_name == request.msg.string_or(field::original_command) &&
               may_receive(server, definition, request.msg.integer_or(field::target_sap));
    return definition.command_name == handler && definition.component == CLI_SERVER_COMPONENT;
}

/// Whatever its words, a command that prints a configuration shows what "show running-config"
/// shows.
bool may_see_what_it_prints(uid_t uid, const command_token_data_c& definition)
{
    if (!prints_configuration(definition))
        return true;
    // Asked on top of the command's own permission: a role that has the command but not "show
    // running-config" is refused.
    std::string fq;
    cli_fq_append_cmd(CLI_FQ_EXEC_ROOT, "show running-config", fq);
    return aaa_uid_may_run(uid, fq);
}

bool may_run(server_t& server, uid_t uid, const parsed_command_t& command)
{
    const auto permitted = [&](const std::string& fq) {
        return aaa_uid_may_run(uid, fq, command.definition->scope, &command.touched);
    };
    // The members are asked about one by one, since a role may cover only part of a list. An empty
    // member list passes all_of, which is why the command as a whole is asked about first.
    return permitted(command.fq) &&
           std::ranges::all_of(server.parser.members_of(command.fq), permitted) &&
           may_see_what_it_prints(uid, *command.definition);
}

/// Whether the texts stay one command and its comments once they are saved. No role is asked about
/// a line that is read back at the next start.
bool keeps_to_its_lines(std::string_view fq, std::string_view comment)
{
    // A newline is accepted only right after a backslash. "a\" newline "b" stays one command,
    // while "a" newline "b" would be read back as two, the second never checked.
    for (size_t at = fq.find('\n'); at != fq.npos; at = fq.find('\n', at + 1))
        if (at == 0 || fq[at - 1] != '\\')
            return false;
    // A line ending in a backslash would draw the next saved line into the comment.
    return std::ranges::all_of(text_split(comment, "\n"), [](std::string_view line) {
        return text_trim(line).starts_with('!') && !line.ends_with('\\');
    });
}

bool admit_command(server_t& server, request_t& request)
{
    const std::string fq = full_fq(request.msg.string_or(field::fq_command));
    // Parsing has to come before handler_fits and may_run, which both read the definition it
    // finds.
    parsed_command_t command;
    if (!keeps_to_its_lines(fq, request.msg.string_or(field::comment)) ||
        !server.parser.parse(fq, command) || !handler_fits(server, request, command) ||
        !may_run(server, request.uid(), command))
        return false;
    // Puts the parsed command in place of what the sender wrote, so later steps act on exactly
    // what was checked.
    command.fill(request.msg);
    return true;
}

} // namespace

bool admit(server_t& server, request_t& request)
{
    const uid_t uid = request.uid();
    if (cli_is_service_user(uid))
        return true;

    // Removed before the kernel's answer is added, so no value from the sender is left beside it.
    for (const std::string_view label : {field::sender_uid, field::session_username})
        request.msg.del_label(label);
    request.msg.add(field::sender_uid, static_cast<int32_t>(uid));
    request.msg.add(field::session_username, aaa_user_name(uid));

    const std::string_view handler = request.handler();
    if (handler == server_request::register_component ||
        handler == server_request::component_ready ||
        handler == server_request::unregister_component)
        return is_about_own_shell(request);
    // Administrators leave here, so their messages are not rewritten by admit_command.
    if (handler == server_request::find_component || aaa_uid_is_admin(uid))
        return true;
    const std::string_view relayed =
        handler == CLI_RELAY_HANDLER ? request.msg.string_or(field::original_command) : "";
    // Only these two are looked up by the relayed name. Any other relay goes on to admit_command
    // under its own handler.
    const bool for_component =
        relayed == debug_request::show_flags || relayed == CLI_TTY_WRITE_REQUEST;
    for (const auto& equivalent : equivalents) {
        if ((for_component ? relayed : handler) == equivalent.handler) {
            std::string fq;
            cli_fq_append_cmd(CLI_FQ_EXEC_ROOT, equivalent.command, fq);
            return aaa_uid_may_run(uid, fq);
        }
    }
    return admit_command(server, request);
}
