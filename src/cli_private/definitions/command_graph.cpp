#include "cli_private/definitions/command_graph.h"

#include "cli_private/definitions/reader_state.h"
#include "cli_private/grammar/cli_parse_tree.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/pnode_merge.h"

#include <memory>

namespace {

constexpr char prefix_keyword[] = "quon";

using graph_ptr_t = std::unique_ptr<pnode_c, decltype([](pnode_c* n) { pnode_c::destroy(n); })>;

graph_ptr_t take_first(pnode_ptrs_c& list)
{
    graph_ptr_t node(list[0]);
    list.remove(0);
    node->parent = node->previous = nullptr;
    return node;
}

// A leaf beside `neighbour` that owns `data`; null, with the data deleted, when memory ran out.
template <typename Data>
graph_ptr_t make_leaf(const pnode_c& neighbour, const char* name, token_type_t type, Data* data)
{
    std::unique_ptr<Data> record(data);
    graph_ptr_t leaf(new (&neighbour, cli_mem_type_t::parse_node)
                         pnode_c(pnode_type_t::leaf, name));
    if (!leaf || !record) {
        CLI_WARN_NO_MEMORY();
        return nullptr;
    }
    leaf->component_index = neighbour.component_index;
    record->use_count = 0;
    record->node = leaf.get();
    leaf->bind(type, record.release());
    return leaf;
}

bool link(pnode_c& node, graph_ptr_t successor)
{
    return successor && node.add_next(successor.get()) && successor.release();
}

// Ends a chain with a copy of `record`, unless it has its end.
bool append_cr(pnode_c& chain, const command_token_data_c* record)
{
    pnode_c* last = &chain;
    while (!last->next.empty())
        last = last->next[0];
    if (last->is_command_end())
        return true;
    if (!record) {
        std::printf("ERROR: <cr> not found\n");
        return false;
    }
    auto* copy = new (last, cli_mem_type_t::token_data) command_token_data_c(*record);
    return link(*last, make_leaf(*last, pnode_name::command_end, token_type_t::command_end, copy));
}

bool is_negation(const pnode_c& node)
{
    const bool optional = node.type == pnode_type_t::optional && !node.sub.empty();
    return (optional ? *node.sub[0] : node).is_named(pnode_name::negation);
}

// Puts the prefix keyword in front of the command below `holder`, but behind its "no".
bool add_quon(pnode_c& holder)
{
    pnode_c& first = *holder.next[0];
    if (!g_prepend_quon || g_escape_prepend_quon || first.is_command_end())
        return true;

    auto* data = new (&first, cli_mem_type_t::token_data) keyword_token_data_c(prefix_keyword);
    if (data) {
        data->help = "tamber commands";
        data->alias = data->replacement = prefix_keyword;
    }
    graph_ptr_t keyword = make_leaf(first, prefix_keyword, token_type_t::keyword, data);
    pnode_c& before = is_negation(first) ? first : holder;
    return keyword && link(*keyword, take_first(before.next)) && link(before, std::move(keyword));
}

bool merge_chain(graph_ptr_t chain, parse_tree_c& target, const command_token_data_c* record)
{
    // What the merge does not take over goes with this tree.
    parse_tree_c holder;
    holder.root.set_name("_sub_top_");
    const unsigned failures_before = cli_allocation_failures();
    if (!append_cr(*chain, record) || !link(holder.root, std::move(chain)) ||
        !add_quon(holder.root) || cli_allocation_failures() != failures_before)
        return false;

    merge_path.clear();
    if (pnode_c* top = &holder.root; !g_merge_in)
        clic_remove_readonly_subtree(&top);
    target.root.merge(holder.root);
    return true;
}

// `record` is that of the command end which follows the chains' container, if they have one.
bool merge_chains(pnode_ptrs_c& chains, parse_tree_c& target, const command_token_data_c* record)
{
    while (!chains.empty()) {
        graph_ptr_t chain = take_first(chains);
        const command_token_data_c* own = chain->next.empty() ? record : chain->next[0]->command();
        const bool is_whole_container =
            (chain->type == pnode_type_t::group || chain->type == pnode_type_t::select) &&
            (chain->next.empty() || own);
        if (!(is_whole_container ? merge_chains(chain->sub, target, own)
                                 : merge_chain(std::move(chain), target, record)))
            return false;
    }
    return true;
}

// What follows an emptied container, without the repetition that applied to it.
graph_ptr_t take_remainder(pnode_c& container)
{
    graph_ptr_t rest = container.next.empty() ? nullptr : take_first(container.next);
    while (rest && rest->type == pnode_type_t::plus)
        rest = rest->next.empty() ? nullptr : take_first(rest->next);
    return rest;
}

// Deletes a member's chain. A container that this leaves empty is bypassed; but where it begins a
// chain and cannot be skipped, that chain goes too.
void remove_sub(pnode_c& container, pnode_c& member)
{
    container.sub.remove(container.sub.position_of(&member));
    pnode_c::destroy(&member);
    if (!container.sub.empty())
        return;

    graph_ptr_t rest = take_remainder(container);
    if (pnode_c* before = container.previous) {
        take_first(before->next);
        link(*before, std::move(rest));
    } else if (pnode_c* outer = container.parent; !outer) {
        std::printf("bad tree\n");
    } else if (rest && container.type == pnode_type_t::optional) {
        rest->parent = outer;
        outer->sub[outer->sub.position_of(&container)] = rest.release();
        pnode_c::destroy(&container);
    } else {
        remove_sub(*outer, container);
    }
}

pnode_c* first_hidden_leaf(parse_tree_c& graph)
{
    pnode_ptrs_c leaves;
    graph.get_all_nodes(leaves);
    for (pnode_c* leaf : leaves) {
        if (!leaf->data)
            std::printf("no td %s\n", leaf->name.c_str());
        else if (leaf->is_hidden())
            return leaf;
    }
    return nullptr;
}

} // namespace

bool merge_command(pnode_ptrs_c& commands, parse_tree_c& target)
{
    return merge_chains(commands, target, nullptr);
}

void remove_hidden_tokens(parse_tree_c& graph)
{
    if (!g_xsd || g_xsd_dont_rem_hidden)
        return;
    while (pnode_c* hidden = first_hidden_leaf(graph)) {
        pnode_c* head = hidden->get_left_most_with_parent();
        if (!head->parent)
            return graph.root.reset();
        remove_sub(*head->parent, *head);
    }
    // With all its alternatives hidden, the command would be the empty line.
    if (!graph.root.next.empty() && graph.root.next[0]->is_command_end())
        graph.root.reset();
}
