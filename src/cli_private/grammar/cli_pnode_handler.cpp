#include "cli_private/grammar/cli_pnode_handler.h"

namespace {

constexpr pnode_handler_c leaf_handler;
constexpr container_pnode_handler_c container_handler;
constexpr optional_pnode_handler_c optional_handler;
constexpr plus_pnode_handler_c plus_handler;

bool is_one_letter(std::uint32_t initials)
{
    return initials != 0 && (initials & (initials - 1)) == 0;
}

/// The leaf, its record and its texts lie apart: their reads are started together rather than
/// waited for in turn.
void prefetch(const reach_entry_t& entry)
{
    __builtin_prefetch(entry.leaf);
    __builtin_prefetch(entry.data);
    __builtin_prefetch(entry.keyword_text);
    __builtin_prefetch(entry.name);
}

const pnode_handler_c* handler_of(const pnode_c& node)
{
    switch (node.type) {
    case pnode_type_t::leaf:
    case pnode_type_t::root:
        return &leaf_handler;
    case pnode_type_t::optional:
        return &optional_handler;
    case pnode_type_t::group:
    case pnode_type_t::select:
        return &container_handler;
    case pnode_type_t::plus:
        return &plus_handler;
    default:
        return nullptr;
    }
}

void get_leaves_of(const pnode_ptrs_c& nodes, pnode_ptrs_c& leaves)
{
    for (pnode_c* node : nodes) {
        if (node->is_leaf())
            leaves.append(node);
        pn_handler_get_all_nodes(*node, leaves);
    }
}

} // namespace

bool adjacency_c::enter(const pnode_c& node)
{
    if (std::count(m_entered, m_entered + m_entered_count, &node) > 0)
        return false;
    if (m_entered_count == usual_count)
        return m_more_entered.insert(&node).second;
    m_entered[m_entered_count++] = &node;
    return true;
}

void adjacency_c::add(pnode_c& node)
{
    if (!node.may_begin_with(initials))
        return;
    // What a leaf's handler does, without the way to it.
    if (node.is_leaf())
        add_leaf(node);
    else if (enter(node))
        pn_handler_add_self_to_adjacency(node, *this);
}

void adjacency_c::add_following(pnode_c& node)
{
    if (const pnode_c* owner = node.find_next_node_owner())
        add_successors(*owner);
}

void adjacency_c::add_successors(const pnode_c& owner)
{
    // Once a walk has entered a container, a list made without it would give more than the walk.
    if (const reach_list_c* list = owner.reach(); list && use_reach && m_entered_count == 0)
        return add_reach(*list);
    // A mode has hundreds of first words: of those that cannot begin with the one letter, none is
    // read where the owner has noted which can.
    const pnode_ptrs_c& following = owner.next;
    const std::uint32_t wanted = initials;
    if (const auto positions =
            is_one_letter(wanted) ? owner.successors_with(wanted) : std::nullopt) {
        // The nodes and their records lie apart: their reads are started together rather than
        // waited for in turn.
        for (const std::uint32_t position : *positions)
            __builtin_prefetch(following[position]);
        for (const std::uint32_t position : *positions)
            __builtin_prefetch(following[position]->data);
        for (const std::uint32_t position : *positions)
            add(*following[position]);
        return;
    }
    for (pnode_c* next : following)
        __builtin_prefetch(next);
    for (pnode_c* next : following)
        __builtin_prefetch(next->data);
    for (pnode_c* next : following)
        if (next->may_begin_with(wanted))
            add(*next);
}

bool adjacency_c::add_following(const reach_entry_t& entry)
{
    if (const reach_list_c* list = entry.follow_list())
        add_reach(*list);
    else if (pnode_c* leaf = entry.follow_leaf())
        add(*leaf);
    else
        return false;
    return true;
}

void adjacency_c::add_reach(const reach_list_c& list)
{
    const auto entries = list.entries();
    const std::uint32_t wanted = initials;
    if (const auto positions = is_one_letter(wanted) ? list.with(wanted) : std::nullopt) {
        for (const std::uint32_t position : *positions)
            prefetch(entries[position]);
        for (const std::uint32_t position : *positions)
            add_reached(entries[position]);
        return;
    }
    for (const reach_entry_t& entry : entries)
        if (entry.initials & wanted)
            prefetch(entry);
    for (const reach_entry_t& entry : entries)
        if (entry.initials & wanted)
            add_reached(entry);
}

void pnode_handler_c::get_all_nodes(pnode_c& node, pnode_ptrs_c& leaves) const
{
    get_leaves_of(node.next, leaves);
}

void pnode_handler_c::add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const
{
    adjacency.add_leaf(node);
}

void container_pnode_handler_c::get_all_nodes(pnode_c& node, pnode_ptrs_c& leaves) const
{
    get_leaves_of(node.sub, leaves);
    get_leaves_of(node.next, leaves);
}

void container_pnode_handler_c::add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const
{
    for (pnode_c* member : node.sub)
        adjacency.add(*member);
}

void optional_pnode_handler_c::add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const
{
    container_pnode_handler_c::add_self_to_adjacency(node, adjacency);
    adjacency.add_following(node);
}

void plus_pnode_handler_c::add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const
{
    if (node.previous && node.previous->type != pnode_type_t::root)
        adjacency.add(*node.previous);
    adjacency.add_following(node);
}

void pn_handler_get_all_nodes(pnode_c& node, pnode_ptrs_c& leaves)
{
    if (const pnode_handler_c* handler = handler_of(node))
        handler->get_all_nodes(node, leaves);
}

void pn_handler_add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency)
{
    if (const pnode_handler_c* handler = handler_of(node))
        handler->add_self_to_adjacency(node, adjacency);
}
