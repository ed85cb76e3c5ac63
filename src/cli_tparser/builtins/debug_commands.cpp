// Debugging the components, and collecting what technical support asks for.
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/component_lookup.h"
#include "cli_private/modes/server_state.h"
#include "cli_tparser/builtins/builtins.h"
#include "platform/log/debug.h"
#include "platform/runtime/debug_requests.h"
#include "platform/runtime/msg_que.h"
#include "platform/system/control_c.h"

namespace {

// The report runs these lines in this order, each under its own heading.
constexpr const char* tech_support_commands[] = {
    "show version all",
    "show process",
    "show process cpu",
    "show process memory",
    "show process message-queue",
    "show buffer",
    "shell tech-support",
    "show hardware",
    "show contr switch-card detail",
    "show contr line-card detail",
    "show contr media-adapter detail",
    "show redundancy rp detail",
    "show inventory",
    "show environment",
    "show running-config suppressed",
    "show interface",
};

/// Sends the command's own fields to the component that it names.
int forward(const _cli_data_t* data, const char* request)
{
    const std::string_view typed = data->args.string_or("<component>");
    // The word CLIC_COMPONENT stands for this process's own component and is replaced by its full
    // name. The string is a terminated copy, which c_str() below needs.
    const std::string component(typed == CLIC_COMPONENT ? cli_component_g.full_name : typed);
    msg_c msg;
    msg.set_cmd_args(data->args);
    return cli_send_command(component.c_str(), request, CLI_REASON_EXECUTE, msg, 1, nullptr);
}

int clic_debug_cli(_cli_data_t* data, void*)
{
    // Null data sends nothing and gives CLI_OK, so the message below, which reads data, is not
    // reached.
    const int result = data ? forward(data, debug_request::set_flags) : CLI_OK;
    if (result != CLI_ERROR_MSG_QUE)
        return result;
    cli_cmd_printf(data, "Error sending debug flags to component '%s'\n",
                   data->args.string_or("<component>"));
    // An unreachable component is reported, yet the command counts as done; clic_drain_memory
    // returns that error instead.
    return CLI_OK;
}

int clic_drain_memory(_cli_data_t* data, void*)
{
    const int result = data ? forward(data, debug_request::drain_memory) : CLI_ERROR;
    if (result == CLI_ERROR_MSG_QUE)
        cli_cmd_printf(data, "%% Component '%s' does not answer\n",
                       data->args.string_or("<component>"));
    return result;
}

// Copies the names while the read lock is held. The lock is gone on return, so the caller can wait
// for slow components without holding it.
std::vector<std::string> component_names(const clic_c& session)
{
    const server_read_lock_c lock(*session.server(), session.server_lock());
    std::vector<std::string> names;
    for (const comp_tag_c* tag : *session.server()->get_comp_tags())
        names.emplace_back(tag->get_display_name().view());
    return names;
}

int clic_show_debug(_cli_data_t*, clic_c& session)
{
    // Another shell answers only between two of its lines.
    constexpr int seconds_for_a_shell = 1;
    for (const std::string& name : component_names(session)) {
        // Checked before each component, so Ctrl-C leaves out those not yet asked.
        if (cmd_control_c_check())
            break;
        msg_c msg;
        if (is_client_component(name))
            msg.set_timeout(seconds_for_a_shell);
        // The result is ignored, so a component that fails to answer does not keep the rest from
        // being shown.
        cli_send_command(name.c_str(), debug_request::show_flags, CLI_REASON_EXECUTE, msg, 1,
                         nullptr);
    }
    return CLI_OK;
}

int debug_tarn_commands(_cli_data_t* data, clic_c&)
{
    // The negated form of the command turns the flag off, the plain form turns it on.
    g_cli_debug_tarn_commands = !cli_noed(data);
    return CLI_OK;
}

int clic_show_tech_support(_cli_data_t* data, clic_c& session)
{
    constexpr int endless_page = 0x0effffff;
    const std::string rule(67, '-');
    if (!data->args.find("_CLI_FILTER_COMMAND_FIELD")) {
        cli_debug_history("dxc: Couldn't find CLI_FILTER_COMMAND_FIELD %s", "");
        return CLI_ERROR;
    }
    // Held for the whole function, so that none of the commands run below stops at a page end to
    // wait for a key.
    const scoped_value_c unpaged(session.terminal.length, endless_page);
    // The line's pipes get the whole report, so its commands have none: `| count` would count
    // twice.
    if (clic_pre_command_hook(data, &session) != CLI_OK)
        return CLI_ERROR;
    for (const char* command : tech_support_commands) {
        // An interrupt skips the remaining commands only. The closing line and the post-command
        // hook still follow, which keeps the hooks paired.
        if (session.is_interrupted())
            break;
        cli_cmd_printf(data, "%s\n'%s'\n \n", rule.c_str(), command);
        // Pushes the heading out before the command starts, so that it stands above output the
        // command writes by another way.
        cli_flush(data);
        session.handle_command(command, true);
    }
    cli_cmd_write(data, " \n ------------------- done -----------------------\n");
    return clic_post_command_hook(data, &session);
}

// with_session adapts the handlers that take a clic_c&. The first two take the raw pointer, which
// they ignore, and test data for null themselves. clic_show_tech_support has no BUILTIN_FILTERED
// because it calls the hooks itself.
constexpr builtin_t table[] = {
    {"clic_debug_cli", clic_debug_cli},
    {"clic_drain_memory", clic_drain_memory},
    {"clic_show_debug", with_session<clic_show_debug>, BUILTIN_FILTERED},
    {"debug_tarn_commands", with_session<debug_tarn_commands>},
    {"clic_show_tech_support", with_session<clic_show_tech_support>},
};

} // namespace

builtin_table_t debug_builtins()
{
    return table;
}
