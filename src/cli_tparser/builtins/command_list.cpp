/*
 * Prints every way of typing the commands of a mode by walking the mode's parse trees in a forked
 * child while the parent waits. Each tree gets its own form_lister_c, which first counts for each
 * node how many wanted commands end beyond it, then walks depth first and turns each complete path
 * into a line. The counts steer the walk: a node whose count is zero is not entered, and a command
 * that meets the form limit has its count taken away for the time being. The counting must
 * therefore come before the walk.
 */
#include "cli_tparser/builtins/command_list.h"

#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/help_entries.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/syntax_format.h"
#include "cli_tparser/process/spawn.h"
#include "platform/values/help_label.h"
#include "platform/values/text.h"

#include <unordered_map>

#include <unistd.h>

namespace {

constexpr int default_forms_per_command = 100;
constexpr int no_privilege_shown = 99;

// Interface tokens are not asked for help and give an empty list, so callers must cope with no
// names at all.
std::vector<std::string> help_names(pnode_c& node)
{
    using enum token_type_t;
    help_label_ptrs_c labels;
    if (node.token_type != interface && node.token_type != interface_range &&
        node.token_type != interface_mrange)
        clip_add_help(node, "", labels);
    std::vector<std::string> names;
    for (const help_label_c* label : labels)
        names.push_back(label->name);
    return names;
}

std::string brief_word(pnode_c& node)
{
    if (node.token_type == token_type_t::binary)
        return "<hex-string> ";
    // One side is a string_view, so this compares the characters of the two names and not their
    // addresses.
    const bool has_type_word =
        std::string_view(token_type_name(node.token_type)) != token_type_name(token_type_t::none);
    if (has_type_word || node.is_keyword() || node.token_type == token_type_t::enumeration)
        return signature_of(node) + " ";
    std::string names;
    for (const std::string& name : help_names(node))
        names.append(names.empty() ? "" : "|").append(name);
    // Two help names, a and b, give "<a|b> ".
    return "<" + names + "> ";
}

std::string detailed_word(pnode_c& node)
{
    const std::vector<std::string> names = help_names(node);
    std::string text;
    for (const std::string& name : names)
        text.append(name).append(" ");
    // Only a single name goes without braces: a alone stays "a ", while a and b become "{a b } ".
    // A token that is no keyword is then wrapped again with its type number, so a with number 7
    // ends as "{7 a } ".
    if (names.size() != 1)
        text = "{" + text + "} ";
    return node.is_keyword()
               ? text
               : text_format("{%u %s} ", token_type_number(node.token_type), text.c_str());
}

/// The node of the command's main chain that is, or contains, `node`.
const pnode_c* outermost(pnode_c* node)
{
    // Counts are kept only for nodes reached through `previous`, so a node inside a container is
    // looked up by its outermost container.
    while (pnode_c* container = node->get_parent())
        node = container;
    return node;
}

/// Walks one parse tree. It enters only nodes that lead to a command which is still to be printed,
/// so the forms of other commands, and those beyond the limit, cost nothing.
class form_lister_c {
public:
    explicit form_lister_c(_cli_data_t* data) : m_data(data), m_detail(cli_is_set(data, "detail"))
    {
        cli_get_integer(data, "<max-per-cmd>", &m_limit);
    }

    void list(parse_tree_c& tree)
    {
        pnode_ptrs_c ends;
        tree.get_node_by_label(pnode_name::command_end, ends);
        for (const pnode_c* end : ends)
            if (end->command() && is_wanted(*end->command()))
                count_command(end, 1);
        walk(tree.root);
    }

private:
    bool is_wanted(const command_token_data_c& command) const
    {
        const char* component = m_data->args.string_or("<component>", nullptr);
        return (!component || command.component == component) &&
               (!cli_is_set(m_data, "has-xml-out") ||
                std::strstr(command.syntax.c_str(), pnode_name::readonly));
    }

    void count_command(const pnode_c* end, int change)
    {
        // A node shared by three commands ends with a count of 3. Taking one command away leaves
        // 2, so the shared beginning stays open for the others.
        for (const pnode_c* node = end; node; node = node->previous)
            m_commands_ahead[node] += change;
    }

    void walk(pnode_c& node)
    {
        pnode_ptrs_c following;
        node.add_adjacent(&following);
        for (pnode_c* next : following) {
            if (!cli_more_output(m_data))
                return;
            // A node that was never counted reads as 0, because the map creates the entry, and is
            // skipped. The position test keeps a node that is already on the path from being
            // entered again, so a loop in the grammar cannot recurse forever.
            if (m_commands_ahead[outermost(next)] == 0 || m_path.position_of(next) >= 0)
                continue;
            if (next->is_command_end()) {
                reach_end(*next);
            } else {
                // Append and pop must stay paired: print_path relies on m_path holding just the
                // nodes between the root and the end that was reached.
                m_path.append(next);
                walk(*next);
                m_path.pop();
            }
        }
    }

    void reach_end(const pnode_c& end)
    {
        if (&end != m_last_end) {
            // The limit is on a run of forms, so the command that met it may begin a new one.
            if (m_last_end && m_run > m_limit)
                count_command(m_last_end, 1);
            m_last_end = &end;
            m_run = 0;
        }
        // With a limit of 2, the first two forms are printed and raise m_run to 2. The third
        // raises it to 3, prints the abort text and closes the command.
        if (m_run++ < m_limit)
            return print_path();
        const char* syntax = end.command()->syntax.c_str();
        cli_cmd_printf(m_data, "*** aborting %s:\n", format_syntax(syntax, false).c_str());
        cli_cmd_printf(m_data, "%s:\n", format_syntax(syntax, true).c_str());
        count_command(&end, -1);
    }

    void print_path()
    {
        std::string line;
        int privilege = 0;
        for (pnode_c* node : m_path) {
            line += m_detail ? detailed_word(*node) : brief_word(*node);
            // The line shows the highest privilege on the path: 0, 1 and 15 give [15]. If no node
            // has one, 99 is shown.
            privilege = std::max<int>(privilege, node->data ? node->data->privilege : 0);
        }
        if (m_detail)
            line += text_format(" [%d]", privilege != 0 ? privilege : no_privilege_shown);
        cli_cmd_write(m_data, line + "\n");
    }

    _cli_data_t* m_data;
    bool m_detail;
    int32_t m_limit = default_forms_per_command;
    std::unordered_map<const pnode_c*, int> m_commands_ahead;
    pnode_ptrs_c m_path;
    const pnode_c* m_last_end = nullptr;
    int64_t m_run = 0;
};

void list_modes(_cli_data_t* data, mode_c& top)
{
    mode_ptrs_c modes;
    modes.add(&top);
    if (cli_is_set(data, "recurse"))
        get_all_sub(&top, modes);
    for (mode_c* mode : modes) {
        cli_cmd_printf(data, "MODE %s\n", mode->get_fullname());
        form_lister_c(data).list(*mode->get_parse_tree());
        for (mode_c* inherited : mode->get_extra_modes())
            form_lister_c(data).list(*inherited->get_parse_tree());
    }
}

} // namespace

int print_command_list(_cli_data_t* data, mode_c& mode)
{
    // Text still buffered at the fork would exist in both processes and could come out twice.
    cli_flush(data);
    clic_saved_signals_t saved;
    const pid_t child = clic_fork_with_signals_saved(saved);
    if (child < 0) {
        cli_cmd_printf(data, "command fork() failed\n");
        return CLI_ERROR;
    }
    if (child == 0) {
        // With the default action, the child ends when the reader of its output goes away, instead
        // of walking on for nobody.
        signal(SIGPIPE, SIG_DFL);
        data->kept = nullptr; // text that is kept for the reply would end with this process
        list_modes(data, mode);
        // _exit flushes no stdio buffers, so all output must be pushed out first. It also skips
        // the exit handlers and static destructors inherited from the parent.
        cli_flush(data);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    clic_wait(child);
    clic_restore_signals(saved);
    return CLI_OK;
}
