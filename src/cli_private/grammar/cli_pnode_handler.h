// How a parse graph is walked: a handler for each type of node knows which leaves it stands for.
#pragma once

#include <set>

#include "cli_private/grammar/pnode.h"

/// Receives the leaves that may be typed at one place of a graph. A leaf can come more than once.
class adjacency_c {
public:
    virtual ~adjacency_c() = default;
    virtual void add_leaf(pnode_c& leaf) = 0;
    /// Adds a leaf of a reach list, which tells what the search reads first without the leaf.
    virtual void add_reached(const reach_entry_t& entry) { add_leaf(*entry.leaf); }

    /// Adds what `node` stands for.
    void add(pnode_c& node);
    /// Adds what may follow `node`.
    void add_following(pnode_c& node);
    /// Adds what the successors of `owner` stand for.
    void add_successors(const pnode_c& owner);
    /// Adds what the entry says may follow its leaf. False when it does not know.
    bool add_following(const reach_entry_t& entry);

    /// Keywords that cannot begin with one of these letters (pnode_c::initial_bit) are passed over.
    std::uint32_t initials = ~std::uint32_t{0};
    /// Whether a reach list stands for the walk where it gives the same leaves.
    bool use_reach = true;

private:
    /// Whether the container or repetition is met for the first time. Expanding each only once ends
    /// the loops of repetitions, and keeps runs of optional parts from multiplying.
    bool enter(const pnode_c& node);
    void add_reach(const reach_list_c& list);

    static constexpr std::size_t usual_count = 32;
    const pnode_c* m_entered[usual_count];
    std::size_t m_entered_count = 0;
    std::set<const pnode_c*> m_more_entered;
};

/// Of leaves and roots.
class pnode_handler_c {
public:
    /// Appends the leaves below `node`, in the order of the syntax.
    virtual void get_all_nodes(pnode_c& node, pnode_ptrs_c& leaves) const;
    virtual void add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const;
};

/// Of groups and selects, which are entered through any member.
class container_pnode_handler_c : public pnode_handler_c {
public:
    void get_all_nodes(pnode_c& node, pnode_ptrs_c& leaves) const override;
    void add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const override;
};

/// Of optional parts, which can also be skipped.
class optional_pnode_handler_c : public container_pnode_handler_c {
public:
    void add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const override;
};

/// Of repetitions, which lead back to their predecessor, or on.
class plus_pnode_handler_c : public pnode_handler_c {
public:
    void add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency) const override;
};

// These go to the handler of the node's type; nothing happens for a type without one.
void pn_handler_get_all_nodes(pnode_c& node, pnode_ptrs_c& leaves);
void pn_handler_add_self_to_adjacency(pnode_c& node, adjacency_c& adjacency);
