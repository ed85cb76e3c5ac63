// The way of a typed line to the session: "do", aliases and variables, and the trace ring.
#include "cli_private/common/config_lines.h"
#include "cli_private/common/refused_blocks.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/output_pipes.h"
#include "cli_private/dispatch/vlan_batch.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/variables/line_parser.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "cli_tparser/shell_api/trace_ring.h"
#include "platform/values/text.h"

cli_history_entry_t g_cli_history[CLI_HISTORY_LAST + 2];
int g_cli_history_index = 0;

namespace {

void note_user_input(const char* line)
{
    const size_t length = strnlen(line, CLI_MAX_LINE - 1);
    std::memmove(g_cli_user_input, line, length);
    g_cli_user_input[length] = '\0';
}

/// A line whose references cannot all be replaced keeps them as typed.
const char* process_alias_and_variables(const char* line)
{
    if (const char* expansion = tirel_cmd_alias_name(line, nullptr)) {
        cli_set_cmdline_substituted(1);
        cli_set_alias_expanded(g_cli_alias_found && g_cli_expanded);
        line = expansion;
    }
    // Lines that are stored for later, or that define variables, keep their references.
    if (clic_g.dispatcher().get_mode_stack().is_virtual() || std::strncmp(line, "cli ", 4) == 0) {
        std::snprintf(g_cli_var_cmd_line, sizeof g_cli_var_cmd_line, "%.*s",
                      static_cast<int>(sizeof g_cli_var_cmd_line - 1), line);
        return line;
    }
    if (tirel_var_yyparse_cmd_line(line) != 1)
        return line;
    cli_set_cmdline_substituted(1);
    return g_cli_var_cmd_line;
}

/// The line to run; null after a message.
const char* expand(const char* line)
{
    if (*line == '\\')
        return line + 1;
    line = process_alias_and_variables(line);
    int too_long = 0;
    line = tirel_expand_alias_behind_pipe(line, &too_long);
    if (too_long) {
        std::printf("%% invalid command, command line exceeds maximum length\n");
        return nullptr;
    }
    return line;
}

void name_script_relatively(std::string& line)
{
    constexpr std::string_view command = "source ";
    if (!line.starts_with(command))
        return;
    const std::string directory = std::string(cli_get_script_dir()) + '/';
    if (const size_t start = line.find(directory); start != std::string::npos)
        line.erase(command.size(), start + directory.size() - command.size());
}

cli_history_entry_t& open_trace_entry(std::string_view line)
{
    constexpr char marker[] = "<next>";
    g_cli_history_index = g_cli_history_index % CLI_HISTORY_LAST + 1;
    cli_history_entry_t& entry = g_cli_history[g_cli_history_index];
    entry = {'*', {}, 0};
    line.copy(entry.line, sizeof entry.line);
    g_cli_history_status = &entry.status;
    std::memcpy(&g_cli_history[g_cli_history_index % CLI_HISTORY_LAST + 1], marker, sizeof marker);
    return entry;
}

int ending_result = CLI_OK;

/// The lines of the VLAN mode run only when it is left, so their failure is that of the line which
/// leaves it.
int execute(const char* line)
{
    const unsigned earlier_failures = cli_vlan_batch_failures();
    const int result = clic_g.exec_line(line);
    const auto with_vlan_lines = [&](int commands) {
        return commands == CLI_OK && cli_vlan_batch_failures() != earlier_failures ? CLI_ERROR
                                                                                   : commands;
    };
    if (result == CLI_END_SESSION)
        ending_result = with_vlan_lines(clic_g.ending_result());
    return with_vlan_lines(result);
}

/// Runs a line as typed, once its reader has taken off what is no part of it.
int run_line(const char* typed)
{
    if (!typed)
        return execute(nullptr);
    // What goes on from a line before is the rest of its command: no word of its own is taken for
    // an alias, an escape or "do".
    const bool continues = clic_g.continues_command();
    const char* line = typed + std::strspn(typed, " ");
    if (!continues && starts_with_ignoring_case(line, "do ")) {
        if (clic_g.dispatcher().get_mode_stack().is_in(mode_path::exec)) {
            std::printf("%% invalid command\n");
            return CLI_ERROR;
        }
        line += std::strlen("do ");
    }
    note_user_input(line);
    cli_set_cmdline_substituted(0);
    cli_set_alias_expanded(0);
    const char* expanded = continues ? line : expand(line);
    if (!expanded)
        return CLI_ERROR;

    // A copy, since the line may run others, which expand into the same buffers.
    std::string text = expanded;
    name_script_relatively(text);
    cli_history_entry_t& entry = open_trace_entry(text);
    const scoped_value_c on_screen(g_cli_screen_line, g_cli_screen_line ? "" : typed);
    const int result = execute(text.c_str());
    entry.result = result;
    entry.status = result == CLI_OK ? ' ' : '-';
    return result;
}

int run_line_as_ending(const char* line, bool ends)
{
    clic_command_dispatcher_c& dispatcher = clic_g.dispatcher();
    const bool before = dispatcher.set_line_ends(ends);
    const int result = run_line(line);
    dispatcher.set_line_ends(before);
    return result;
}

} // namespace

int qel_tamber_exec_cmd(const char* typed)
{
    // Typed, pasted or piped, a line is read as the switch writes it: a blank behind its final
    // backslash keeps it from going on, and goes.
    if (!typed || !clic_g.has_dispatcher() || !cli_config_line_is_guarded(typed))
        return run_line(typed);
    const std::string line(typed, std::strlen(typed) - 1);
    return run_line_as_ending(line.c_str(), true);
}

int qel_tamber_exec_file_line(const char* line, bool goes_on)
{
    return clic_g.has_dispatcher() ? run_line_as_ending(line, !goes_on) : run_line(line);
}

int qel_tamber_refuse_line(const char* source, int number, const char* line)
{
    std::printf("%s\n", cli_not_applied_report(source, number, cli_first_word(line)).c_str());
    clic_g.clear_pending_command();
    if (clic_g.has_dispatcher())
        clic_g.dispatcher().clear_pending_text();
    return CLI_ERROR;
}

int qel_tamber_ending_result()
{
    return ending_result;
}
