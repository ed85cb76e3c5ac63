/*
 * Decides which mode a command leads to and moves the dispatcher's mode stack there. Commands that
 * enter a mode go from switch_mode through chmode to handle_entry_exit_mode, which changes the
 * stack and the editor's history level together. Cached commands are sent before a move to another
 * mode. Global flags for verification, profile modes and a handler's choice of mode steer the
 * path, and g_mode_change_outcome keeps what came of it. While a virtual section is open, lines
 * are collected as text and run together when it ends.
 */
#include "cli_private/dispatch/mode_operations.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/line_scope.h"
#include "cli_private/dispatch/redirection.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/aaa/static_role.h"
#include "platform/editor/editor.h"
#include "platform/log/debug.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/values/fq.h"
#include "platform/values/msg.h"
#include "platform/values/text.h"

// Set by auto_mode_change and switch_mode. An ordinary switch that changes nothing leaves it
// alone, so a pop made earlier for the same line stays visible.
mode_change_t g_mode_change_outcome = MODE_UNCHANGED;

namespace {

constexpr char verified_profile_mode[] = "/exec/configure/wpx-verify";

constexpr std::string_view lines_outside_maintenance_profiles[] = {"exit",
                                                                   "end",
                                                                   "pop",
                                                                   "push",
                                                                   "show",
                                                                   "configure maintenance profile",
                                                                   "system mode maintenance",
                                                                   "no system mode maintenance"};

// Clears the caller's flag, so the message appears once per stay in the mode. Any line in exec
// mode ends it; elsewhere "configure" and "configure terminal" must match exactly, while
// "configure session" may be followed by more.
void exit_profile_mode(int& is_on, const char* name, std::string_view line, std::string_view mode)
{
    if (is_on && (mode == mode_path::exec || line == "configure" || line == "configure terminal" ||
                  line.starts_with("configure session"))) {
        is_on = 0;
        std::printf("Exit %s profile mode.\n", name);
    }
}

} // namespace

// The target may list several modes separated by spaces, and a forced choice counts only if it is
// one of them. For "a b", a forced "b" gives "b" and a forced "c" gives the exec mode. The result
// may be g_forced_chmode itself, so it is valid only as long as that text.
const char* backend_selected_mode_name(const char* target_mode)
{
    if (!g_forced_chmode)
        return target_mode;
    const auto modes = text_split(target_mode, " ");
    return std::ranges::count(modes, g_forced_chmode) > 0 ? g_forced_chmode : mode_path::exec;
}

// A null mode is allowed and gives 0.
int is_parameterized_exec_cmd(const char* mode)
{
    return g_config_profile_mode && g_is_parameterized_cmd && mode &&
           std::string_view(mode) == mode_path::exec;
}

void exit_config_profile_mode(const char* line, const char* mode)
{
    exit_profile_mode(g_config_profile_mode, "configure", line, mode);
}

void exit_maintenance_profile_mode(const char* line, const char* mode)
{
    exit_profile_mode(g_maintenance_profile_mode, "maintenance", line, mode);
}

int filter_unreal_commands(const char* line)
{
    // These are prefixes, so "show" also covers "show version". The comparison is case-sensitive
    // and does not skip leading blanks.
    return std::ranges::any_of(lines_outside_maintenance_profiles, [line](std::string_view start) {
        return std::string_view(line).starts_with(start);
    });
}

layer_change_t layer_change_of(std::string_view line)
{
    // Takes off one indent of two blanks and no more. "  switchport" gives LAYER_SWITCHED, whereas
    // "switchport" followed by arguments gives LAYER_UNCHANGED, because the rest must match
    // completely.
    if (line.starts_with("  "))
        line.remove_prefix(2);
    return line == "switchport"      ? LAYER_SWITCHED
           : line == "no switchport" ? LAYER_ROUTED
                                     : LAYER_UNCHANGED;
}

int command_dispatcher_c::pop_to(const char* mode)
{
    // The cached commands have to go out while the current modes still stand, so this comes before
    // the pop.
    if (!m_mode_stack.is_in(mode))
        send_cached();
    return m_mode_stack.pop_to(mode);
}

// Moves to the mode in which a command was found. Returns 0 when no move is needed, which includes
// the global mode and an exec command without a target mode: such a command can be run from a
// configuration mode without leaving it.
int command_dispatcher_c::auto_mode_change(const char* found_mode, bool has_target)
{
    const std::string_view found = found_mode;
    // Updated even when the mode then stays the same, unless m_mode_hold freezes it.
    if (!m_mode_hold)
        m_exec_mode = found.find(mode_path::configure) == found.npos;
    if (m_mode_stack.is_in(found) || found == mode_path::global ||
        (found == mode_path::exec && !has_target))
        return 0;
    g_mode_change_outcome = MODE_POPPED;
    return pop_to(found_mode);
}

mode_change_t command_dispatcher_c::chmode(const char* fq, const char* target_mode,
                                           tlv_ptrs_c& args, command_token_data_c* command)
{
    // A command that begins with "no ", in upper or lower case, does not enter the mode its
    // positive form would enter.
    if (!target_mode || !*target_mode || starts_with_ignoring_case(cli_fq_get_command(fq), "no "))
        return MODE_UNCHANGED;
    if (!m_mode_stack.is_in(target_mode)) {
        // The handlers of the cached commands must not take this command's choice for theirs.
        const scoped_value_c choice(g_forced_chmode, nullptr);
        send_cached();
    }
    // Must follow the block above, where g_forced_chmode is hidden: here the choice made for this
    // command is needed again.
    return handle_entry_exit_mode(backend_selected_mode_name(target_mode), fq, &args, command);
}

mode_change_t command_dispatcher_c::handle_entry_exit_mode(const char* mode, const char* fq,
                                                           tlv_ptrs_c* args,
                                                           command_token_data_c* command)
{
    // `mode` may be this text, which must outlive the lines that leaving a mode can run.
    char* const forced = std::exchange(g_forced_chmode, nullptr);
    const mode_change_t change = m_mode_stack.switch_mode(mode, fq, args);
    // The global owned this text, and the exchange passed it on to this function. It can be freed
    // only after the stack has finished with the mode name; a null pointer is harmless.
    std::free(forced);

    const bool entered = change == MODE_PUSHED;
    if (entered)
        m_mode_stack.set_mode_cmd_token_data(command);
    // Runs for every outcome, so the history level also follows the stack down when modes are
    // left.
    gl_history_set_level(gl_in_lib, m_mode_stack.get_size(),
                         entered ? GL_LEVEL_ENTERED : GL_LEVEL_KEPT);
    if (entered)
        gl_history_fix_group(gl_in_lib, GL_GROUP_MODE_CHANGE);
    return change;
}

mode_change_t command_dispatcher_c::switch_mode(const char* fq_command,
                                                command_token_data_c& command, tlv_ptrs_c& args)
{
    const bool not_executed = g_cli_verify_mode || g_config_profile_mode;
    // When commands are only verified or stored in a profile, verify_mode replaces the real
    // target. It also takes precedence over re-entering the current mode.
    const bool has_stand_in = not_executed && !command.verify_mode.empty();
    if (command.has(attribute::auto_switch) && !has_stand_in) {
        if (not_executed && m_mode_stack.is_in(verified_profile_mode))
            return MODE_UNCHANGED;
        // Unlike the ordinary path below, this stores the outcome even if it is MODE_UNCHANGED.
        return g_mode_change_outcome = reenter_mode(command, args);
    }

    const string_c& target = has_stand_in ? command.verify_mode : command.chmode_mode;
    const mode_change_t change = chmode(fq_command, target.c_str(), args, &command);
    if (not_executed || g_maintenance_profile_mode) {
        // Removed first and given back only if the switch ended in the verification mode, so the
        // role always follows the mode reached and not the one left.
        cli_user_static_role_rem(static_role::port_profile);
        if (m_mode_stack.is_in(verified_profile_mode))
            cli_user_static_role_add(static_role::port_profile);
    }
    if (change != MODE_UNCHANGED)
        g_mode_change_outcome = change;
    return change;
}

/// The same, for a line that may change the layer mode of an interface before the interface
/// manager has heard of it.
mode_change_t command_dispatcher_c::switch_mode_for_line(const char* line, const char* fq,
                                                         command_token_data_c& command,
                                                         tlv_ptrs_c& args)
{
    // In force only during this switch, so the next line does not inherit the layer change.
    const scoped_value_c layer(g_cmd_switchport, layer_change_of(line));
    return switch_mode(fq, command, args);
}

/// The command has changed what the current mode's own command would enter: run that again.
mode_change_t command_dispatcher_c::reenter_mode(command_token_data_c& command, tlv_ptrs_c& args)
{
    const line_scope_c scope(*this, m_mode_stack.get_filter());
    // Has to be a copy: the line below points into it, and the stack it came from is changed
    // before its last use.
    const std::string fq = m_mode_stack.get_fq();
    const char* line = cli_fq_get_command(fq.c_str());
    parse_context_c context(m_resolves_names && m_clis->get_dns_lookup(), m_typed_input, false);
    command_token_data_c* entering = parse_afresh(context, line);
    if (!entering) {
        cli_debug_history("par: Couldn't parse command: %s", cli_first_word(line).c_str());
        return MODE_UNCHANGED;
    }

    // In this case the line is not entered here but handed to proxy_command from the configure
    // mode, and the caller sees no mode change.
    if (cli_permission_config_wpx()) {
        m_mode_stack.pop_to(mode_path::configure);
        m_confirmed_command = entering; // when it was typed
        proxy_command(context, line, *entering, CLI_REASON_EXECUTE, nullptr);
        return MODE_UNCHANGED;
    }

    if (context.has_tlv(tlv_type::interface, "<interface>"))
        m_mode_stack.interface_key() = m_mode_stack.set_iib(m_mode_stack.interface_key(), args);
    send_cached();
    // First goes back to the mode in which the entering command was found, then enters its target
    // from there. The stack is given the command that caused the re-entry, not the one that was
    // parsed again.
    auto_mode_change(context.mode_name, !entering->chmode_mode.empty());
    return handle_entry_exit_mode(entering->chmode_mode.c_str(), fq.c_str(), &context, &command);
}

// Follows the mode changes of a virtual section without running its lines. Lines that do not end
// the section are appended to one text, each followed by the redirection and " ; ", so "a" and "b"
// without redirection become "a ; b ; ".
int command_dispatcher_c::virtual_mode_handle_command(parse_context_c& context, filter_c* filter,
                                                      command_token_data_c& command,
                                                      const char* line, const char* fq)
{
    const std::string_view text = line;
    if (text == "exit") {
        // Leaving the mode that opened the section ends it, and the "exit" itself is not
        // collected. In a deeper mode, "exit" pops one level and is collected like other lines.
        if (m_mode_stack.get_top()->virtual_base)
            return end_virtual_section(filter, mode_path::configure);
        m_mode_stack.pop();
    } else if (text == "end" || text == "end-job") {
        if (pop_to(mode_path::exec))
            return end_virtual_section(filter,
                                       text == "end" ? mode_path::exec : mode_path::configure);
    } else if (switch_mode_for_line(line, fq, command, context) == MODE_NOT_PERMITTED) {
        // A line that may not enter its mode is dropped from the collected text, yet reported as
        // CLI_OK.
        return CLI_OK;
    }
    m_mode_stack.virtual_commands().append(line).append(filter_redir_str).append(" ; ");
    return CLI_OK;
}

int command_dispatcher_c::end_virtual_section(filter_c* filter, const char* return_to)
{
    // The virtual state is taken down before the collected text runs, so that its lines are
    // executed and not collected once more.
    m_mode_stack.pop();
    m_mode_stack.clear_virtual();
    // Moves the text out and leaves an empty one behind, so the running commands cannot change it
    // and the next section starts afresh.
    const std::string collected = std::exchange(m_mode_stack.virtual_commands(), {});
    const int result = handle_command(collected.c_str(), filter, nullptr);
    // Done last because the collected lines may themselves have entered modes. The result returned
    // is still that of the lines.
    m_mode_stack.pop_to(return_to);
    return result;
}
