// The stages that lead from the text of a line to its command, and the road of a loaded line.
#include "cli_private/dispatch/line_handler.h"

#include "cli_private/common/comment_lines.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/history_groups.h"
#include "cli_private/dispatch/mode_operations.h"
#include "cli_private/dispatch/redirection.h"
#include "cli_private/grammar/parse_state.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/aaa/static_role.h"
#include "platform/editor/editor.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

namespace {

constexpr size_t usual_line_length = 160;

/// A member of a port channel has few commands of its own; a rollback passes over the others.
constexpr std::string_view member_modes[] = {
    "/exec/configure/if-ethernet-switch-m", "/exec/configure/if-ethernet-m",
    "/exec/configure/if-ethernet-p2p-switch-member", "/exec/configure/if-remote-ethernet-switch-m"};

bool is_switchport_mode(std::string_view line)
{
    return line.starts_with("switchport mode") || line.starts_with("  switchport mode");
}

bool mentions_secret(std::string_view line)
{
    const auto has = [line](std::string_view word) { return line.find(word) != line.npos; };
    return has("password") || has("secret") || (has("user") && (has("md5") || has("sha")));
}

void append_line(std::string& lines, std::string_view line)
{
    lines.append(lines.empty() ? "" : "\n").append(line);
}

/// Takes out the blanks that rebuilding the command put behind its commas.
void close_up_commas(std::string& fq)
{
    for (size_t at = fq.rfind(CLI_FQ_SEPARATOR); (at = fq.find(", ", at)) != fq.npos;)
        fq.erase(++at, 1);
}

} // namespace

int count_spaces(const char* text)
{
    return static_cast<int>(std::ranges::count(std::string_view(text), ' '));
}

void line_handler_c::echo_from_file() const
{
    if (g_cli_execution_mode < QEL_EXEC_FILE_ECHOED ||
        g_cli_execution_mode > QEL_EXEC_FILE_STARTUP || !std::getenv("RUN_FILE_ECHO_COMMANDS") ||
        m_dispatcher.hides_file_lines())
        return;
    if (g_cli_role_bypass_global)
        std::printf("\n%s ", m_line);
    else
        std::printf("`%s%s`\n", qel_tamber_get_prompt(), m_line);
    std::fflush(stdout);
    std::fflush(stderr);
}

line_handler_c::outcome_t line_handler_c::parse()
{
    const bool may_skip =
        g_rollback_command && std::ranges::count(member_modes, m_stack.get_mode_name()) > 0;
    int result = CLI_OK;
    {
        const scoped_value_c quiet(m_dispatcher.m_interactive,
                                   m_dispatcher.m_interactive && !may_skip);
        result = m_dispatcher.parse_command(m_context, m_text);
    }
    m_scope.hold_next_command();
    m_command = m_dispatcher.m_found_command;

    if (result != CLI_OK && result != CLI_OK_COMMAND_CONTINUE) {
        report_to_callback(result);
        if (may_skip) {
            m_dispatcher.m_pending.clear();
            return CLI_OK;
        }
    }
    if (m_context.result == CLI_ERROR_PARSE_ABORTED) {
        m_dispatcher.m_pending.clear();
        return CLI_ERROR_PARSE_ABORTED;
    }
    return result == CLI_OK ? go_on : outcome_t(keep_or_drop(result));
}

void line_handler_c::report_to_callback(int result) const
{
    if (!m_dispatcher.m_error_context || !m_dispatcher.m_acfg_callback)
        return;
    const std::string message = text_format("Command : %s, parse error : %d, mode : %s\n", m_text,
                                            result, m_stack.get_mode_name());
    int status = 0;
    m_dispatcher.m_acfg_callback(m_dispatcher.m_error_context, message.c_str(), &status,
                                 text_format("%s\n", m_line).c_str());
}

/// Keeps a line that goes on; after any other result, drops all that was waiting for a command.
int line_handler_c::keep_or_drop(int result)
{
    if (result == CLI_OK_COMMAND_CONTINUE) {
        append_line(m_dispatcher.m_pending, m_text);
        return result;
    }
    m_dispatcher.m_pending.clear();
    m_dispatcher.m_comment.clear();
    m_dispatcher.m_mode_hold = false;
    parse_state_c::get_ginstance()->set_error(result);
    return result;
}

line_handler_c::outcome_t line_handler_c::take_comment()
{
    if (m_command)
        return go_on;
    cli_take_comment_line(m_dispatcher.m_comment, text_trim(m_text));
    return CLI_OK;
}

line_handler_c::outcome_t line_handler_c::erase_from_history()
{
    m_dispatcher.m_found_secret = cli_has_secret(m_context) || filter_redir_has_secret;
    if (!gl_in_lib)
        return go_on;
    std::string words;
    cli_expand_command_line(words, m_context);
    if (mentions_secret(words) || m_dispatcher.m_found_secret)
        sensitive_cmd_erase_history();
    return go_on;
}

line_handler_c::outcome_t line_handler_c::refuse_unsupported()
{
    if (std::string words; g_xmlin_mode) {
        cli_expand_command_line(words, m_context);
        if (words.starts_with("configure profile")) {
            std::printf("Error: This command is not supported in the xmlin mode.\n");
            return CLI_ERROR;
        }
    }
    if (is_parameterized_exec_cmd(m_command->mode_name.c_str())) {
        std::printf("Error: This parameterized exec command is not supported in the config "
                    "profile mode.\n");
        return CLI_ERROR;
    }
    return go_on;
}

line_handler_c::outcome_t line_handler_c::attach_filter()
{
    m_stack.set_filter(m_filter);
    m_dispatcher.restore_filter_commands(m_filter);
    if (remove_pipe("xmlin"))
        m_verify_for_xml.emplace(g_cli_verify_mode, 1);
    return go_on;
}

line_handler_c::outcome_t line_handler_c::enter_found_mode()
{
    m_dispatcher.auto_mode_change(m_context.mode_name, !m_command->chmode_mode.empty());
    m_dispatcher.m_mode_hold = false;
    if (m_stack.is_in(mode_path::exec))
        m_dispatcher.m_comment.clear();
    return go_on;
}

line_handler_c::outcome_t line_handler_c::expand()
{
    if (!m_command->has(attribute::store_multiline))
        m_context.del_label(line_continuation);
    const bool crypt =
        m_dispatcher.m_clis->encrypt_passwords || m_command->has(attribute::always_crypt);
    m_expanded.reserve(usual_line_length);
    cli_expand_command_line(m_expanded, m_context, crypt, m_dispatcher.m_record_flags);
    m_stack.get_fq_command(m_context.mode_name, m_fq, m_expanded.c_str());
    accounting_log_set_info(&m_context, &m_stack, m_command, m_expanded.c_str());
    return go_on;
}

/// The road of a line that is loaded into a database rather than executed.
int line_handler_c::record()
{
    wrq_sched_may_yield();
    std::string profile_type;

    // A file may leave out the "switchport" without which "switchport mode" is no command.
    g_try_switchport =
        is_switchport_mode(m_line) && g_encountered_interface_ethernet && !g_is_l2_interface;
    if (g_try_switchport) {
        const scoped_value_c implied(m_text, "  switchport");
        const outcome_t failure = prepare();
        g_try_switchport = false;
        if (failure)
            return *failure;
        if (!cli_fq_get_profile_type(m_fq, profile_type))
            note_layer_change(LAYER_SWITCHED);
    }

    if (const outcome_t outcome = prepare())
        return *outcome;
    const layer_change_t layer = layer_change_of(m_line);
    if (layer != LAYER_UNCHANGED && !cli_fq_get_profile_type(m_fq, profile_type)) {
        note_layer_change(layer);
    } else {
        if (starts_with_ignoring_case(m_line, "interface Ethernet")) {
            g_encountered_interface_ethernet = true;
            g_is_l2_interface = false;
        }
        m_dispatcher.switch_mode(m_fq.c_str(), *m_command, m_context);
    }

    // Commas that were typed with a blank, as in a description, are the user's text.
    if (!std::strstr(m_line, ", ") && count_spaces(m_line) != count_spaces(m_fq.c_str()))
        close_up_commas(m_fq);
    m_dispatcher.m_recorder.add_command(m_fq.c_str(), m_dispatcher.m_comment.c_str(),
                                        m_dispatcher.m_record_flags);
    m_dispatcher.m_comment.clear();
    return CLI_OK;
}

void line_handler_c::note_layer_change(int layer)
{
    const uint64_t key = m_stack.interface_key();
    if (!m_stack.get_iib(key))
        m_stack.create_iib(key, m_context);
    if (iib_rec_c* block = m_stack.get_iib(key))
        block->layer_mode = static_cast<uint8_t>(layer);
    apply_mode_change();
    g_is_l2_interface = layer == LAYER_SWITCHED;
}
