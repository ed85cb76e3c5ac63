#include "cli_private/definitions/cli_read_commands_file.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/directive_grammar.h"
#include "cli_private/definitions/directives/command_directives.h"
#include "cli_private/definitions/statements.h"
#include "cli_private/definitions/syntax_text.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/token_id.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "cli_private/modes/server_debug.h"
#include "platform/memory/segment.h"
#include "platform/system/files.h"
#include "platform/system/process_ids.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

namespace {

std::string silent_failure;

// The form in which a parse tree wants its error procedure.
int report_graph_error(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = text_vformat(format, arguments);
    va_end(arguments);
    cmdfile_error("%s", message.c_str());
    return 0;
}

void report_invalid_statement(const char* statement, size_t error_offset)
{
    if (error_offset > 0 && error_offset < std::strlen(statement))
        cmdfile_error("Invalid command \n'%s'\n %*s\n", statement,
                      static_cast<int>(error_offset) + 1, "^");
    else
        cmdfile_error("Invalid command \n'%s'\n", statement);
}

// Runs a statement, and defines the prefix word when it has put that in front of a syntax.
bool run_statement(mode_tree_c& modes, parse_tree_c& graph, const char* statement,
                   cmd_data_c& command)
{
    g_added_tirel_keyword = 0;
    const bool succeeded = run_directive(modes, graph, statement, command);
    if (!std::exchange(g_added_tirel_keyword, 0) || !succeeded)
        return succeeded;

    // A replay comes through here too, so this statement is not kept for it.
    const size_t kept = command.statements.size();
    const bool defined = run_directive(modes, graph, "keyword tirel 'tirel commands'", command);
    command.statements.resize(kept);
    return defined;
}

void log_memory_use(const char* name, size_t before)
{
    static size_t last_used;
    const size_t now = cli_get_used_memory();
    const auto difference = [now](size_t from) { return static_cast<int>(now - from); };
    if (now > before) {
        CLIS_EVENT(clis_debug_all_g, "loaded  %s used mem %d (+%d) %lu", name, difference(0),
                   difference(before), static_cast<unsigned long>(dreft_get_thread_pid()));
        last_used = before;
    } else if (now < before) {
        CLIS_EVENT(clis_debug_all_g, "loaded  %s used mem %d (%d %d)", name, difference(0),
                   difference(before), difference(last_used));
    }
}

} // namespace

int cli_read_commands_file(mode_tree_c& modes, const char* path, cmdfile_handler_t error_handler)
{
    error_handler_g = error_handler;
    const char* last_slash = std::strrchr(path, '/');
    const char* name = last_slash ? last_slash + 1 : path;

    g_tid_counter = 1;
    g_echo_counter = 1;
    file_nv_gen_index = DEFAULT_NV_GEN_INDEX;
    modes.add_mode(mode_path::all_interfaces, "");
    modes.add_mode(mode_path::pop, "");
    const size_t used_before = cli_get_used_memory();

    const bool loaded = g_cli_loaded_files.has_string(name);
    if (g_merge_in && !loaded) {
        if (process_file(modes, path) != 0) {
            CLIS_EVENT(clis_debug_all_g, "Error adding cmd file %s", path);
            return 1;
        }
        g_cli_loaded_files.add(name);
    } else if (!g_merge_in && loaded) {
        if (process_file(modes, path) != 0)
            return 1;
        g_cli_loaded_files.del(name);
    } else if (!g_merge_in) {
        CLIS_EVENT(clis_debug_all_g, "Could not find file to rem %s", path);
    }
    log_memory_use(name, used_before);
    return 0;
}

int process_file(mode_tree_c& modes, const char* path)
{
    cmd_data_c command;
    command.file_name = cli_switch_path(path);
    silent_failure.clear();
    cmdfile_set_position(command.file_name, 0);
    const auto text = cli_read_file(path);
    if (!text) {
        cmdfile_error("Can't open %s\n", command.file_name.c_str());
        return -1;
    }
    g_dot_cli_filename = command.file_name;

    parse_tree_c graph;
    graph.node_memory = &modes;
    graph.error_procedure = report_graph_error;
    const scope_exit_c forget(forget_matched_statements);

    bool failed = false;
    for_each_statement(*text, command.file_name, [&](statement_t& statement) {
        cmdfile_set_position(statement.file, statement.line);
        if (g_xsd)
            statement.text = massage_syntax_for_xsd(statement.text);
        const int errors_before = cmdfile_error_count();
        if (run_statement(modes, graph, statement.text.c_str(), command))
            return;
        failed = true;
        clis_event(clis_debug_all_g, "process_file", __LINE__, "Failed to run directive %s",
                   statement.text.c_str());
        if (cmdfile_error_count() == errors_before && silent_failure.empty())
            silent_failure = text_format("%s:%d: Failed to run directive %s", src_file_g.c_str(),
                                         src_line_g, statement.text.c_str());
    });
    if (command.is_open) {
        cmdfile_error("Missing end in last command");
        failed = true;
    }
    wrq_sched_yield();
    return failed ? -1 : 0;
}

const std::string& cmdfile_silent_failure()
{
    return silent_failure;
}

int run_directive(mode_tree_c& modes, parse_tree_c& graph, const char* statement,
                  cmd_data_c& command)
{
    const statement_match_t match = match_statement(statement);
    if (!match.directive) {
        report_invalid_statement(statement, match.error_offset);
        return 0;
    }
    if (command.is_open && match.directive->processor != mode_processor)
        command.statements.emplace_back(statement);

    // A text that finds no memory is left empty without a word, so the allocator is asked.
    const unsigned failures_before = cli_allocation_failures();
    const int result = match.directive->processor(modes, graph, *match.args, command);
    if (cli_allocation_failures() == failures_before)
        return result;
    command.lacks_memory = command.is_open;
    if (result)
        cli_out_of_shmem_msg();
    return 0;
}

bool replay_command_for_modes(mode_tree_c& modes, parse_tree_c& graph, cmd_data_c& command)
{
    const command_values_t first = command;
    const int file_index = command.file_index;
    const string_c name = graph.name;

    bool succeeded = true;
    for (const std::string& mode : first.further_modes) {
        if (g_merge_only_cfgmode_cmds && !mode.starts_with(mode_path::configure))
            continue;
        command.open();
        graph.set_name(name.c_str());
        command.mode = mode;
        command.privilege = first.privilege;
        command.trap = first.trap;
        command.file_index = file_index;
        for (const std::string& statement : first.statements)
            succeeded &= run_statement(modes, graph, statement.c_str(), command);
        command.reset();
    }
    return succeeded;
}
