// Defining a command in a tree. Searching one is in command_search.cpp.

#include "cli_private/grammar/cli_parse_tree.h"

#include "cli_private/common/switches.h"
#include "cli_private/grammar/cli_pnode_handler.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/pnode_merge.h"
#include "cli_private/grammar/syntax_compiler.h"
#include "platform/values/text.h"

namespace {

bool report(const parse_tree_c& tree, const std::string& message)
{
    if (!message.empty())
        (tree.error_procedure ? tree.error_procedure : std::printf)("%s", message.c_str());
    return false;
}

bool warn_of_unbound(const char* label, bool in_syntax)
{
    command_file_error_is_warning = 1;
    if (g_xmlify_context || g_xmlin_mode)
        return false;
    if (!src_file_g.empty())
        std::fprintf(stderr, "%s:%d: warning %s %s\n", src_file_g.c_str(), src_line_g,
                     in_syntax ? "unassigned token" : "finding orphan", label);
    else if (!in_syntax)
        std::fprintf(stderr, "warning finding %s\n", label);
    return false;
}

} // namespace

bool parse_tree_c::parse_syntax(const char* syntax, void* processor)
{
    root.reset();
    std::string problem;
    pnode_c* graph =
        compile_syntax(syntax ? syntax : "", node_memory ? node_memory : this, problem);
    if (!graph || !root.add_next(graph)) {
        pnode_c::destroy(graph);
        return report(*this, problem);
    }
    while (!graph->next.empty())
        graph = graph->next[0];
    graph->command()->processor = processor;
    return true;
}

bool parse_tree_c::define_token_data(const char* label, token_type_t type, token_data_c* data)
{
    command_file_error_is_warning = 0;
    pnode_ptrs_c leaves;
    root.find_name(label, leaves);

    int bound = 0;
    for (pnode_c* leaf : leaves) {
        if (leaf->data && !(leaf->flags & pnode_flag::shares_label))
            continue;
        leaf->bind(type, data);
        leaf->flags = bound++ > 0 ? pnode_flag::shares_label : 0;
    }
    return bound > 0 || warn_of_unbound(label, !leaves.empty());
}

bool parse_tree_c::command_is_fully_defined(int* cid)
{
    pnode_ptrs_c leaves;
    get_all_nodes(leaves);
    for (const pnode_c* leaf : leaves) {
        if (!leaf->data)
            return report(*this, text_format("Not defined '%s'", leaf->name.c_str()));
        if (cid && leaf->data->cid != 0)
            *cid = static_cast<int>(leaf->data->cid);
    }

    pnode_ptrs_c ends;
    if (root.find_name(pnode_name::command_end, ends) != 1)
        return report(*this,
                      ends.empty() ? "Can't find command node" : "Too many commands defined");
    if (!ends[0]->is_command_end())
        return report(*this, "Did you create a argument <CR>? Naughty Naughty");
    if (!ends[0]->command())
        return report(*this, "Missing command data\n");
    for (const char* key : ends[0]->command()->keys)
        if (!root.find_first(key))
            return report(*this, text_format("Couldn't find key '%s' in command", key));
    return true;
}

void parse_tree_c::merge(parse_tree_c& other)
{
    merge_path.clear();
    root.merge(other.root);
    other.root.reset();
}

int parse_tree_c::get_node_by_label(const char* label, pnode_ptrs_c& out)
{
    root.find_name(label, out);
    return static_cast<int>(out.count());
}

void parse_tree_c::get_all_nodes(pnode_ptrs_c& out)
{
    pn_handler_get_all_nodes(root, out);
}
