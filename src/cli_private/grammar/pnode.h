// The nodes of a parse graph.
//
// A sequence of words is a chain of `next` links; the members of an optional part, a group or a
// select hang below it by `sub` links. Every node has one owner, the node whose `next` or `sub`
// list holds it, so a graph is a tree: what follows the end of a member is what follows its
// container.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cli_private/grammar/command_token_data.h"

class pnode_c;

enum class pnode_type_t : std::uint16_t {
    leaf = 0, ///< a keyword, a placeholder or "<cr>"
    root = 1,
    open_bracket = 2, ///< the brackets and braces exist only while a syntax is compiled
    close_bracket = 3,
    optional = 4,
    open_brace = 5,
    close_brace = 6,
    group = 7,
    select = 8,
    plus = 9, ///< repeats its predecessor
};

/// Names with a meaning of their own. A container is named "[", "{" or "|", a repetition "+".
namespace pnode_name {
inline constexpr char root[] = "_top_";
inline constexpr char command_end[] = "<cr>";
inline constexpr char negation[] = "no";
inline constexpr char readonly[] = "__readonly__";
} // namespace pnode_name

/// Values of pnode_c::flags.
namespace pnode_flag {
inline constexpr std::uint32_t shares_label = 0x1; ///< not the first node bound under its label
inline constexpr std::uint32_t merged = 0x2;       ///< it absorbed a node of a later command
inline constexpr std::uint32_t reach_ready = 0x4;  ///< a root whose graph has its reach lists
inline constexpr std::uint32_t complete = 0x8;     ///< while compiling: a finished construct
} // namespace pnode_flag

class reach_list_c;

/// A leaf that may be typed after a node, with what the search reads of it before it makes a step.
struct reach_entry_t {
    explicit reach_entry_t(pnode_c& leaf);

    pnode_c* leaf;
    token_data_c* data;
    std::uint32_t initials;       ///< pnode_c::may_begin_with of the leaf
    std::uint32_t refusal_prefix; ///< pnode_c::refusal_prefix of the leaf
    /// Where there is a refusal prefix, the keyword text, which alone tells the rest.
    const char* keyword_text;
    const char* name; ///< of the leaf, which labels the word's TLV; null for none

    /// What may follow the leaf: the reach list of the node that holds its successors, or else
    /// that node's one successor, a leaf. Neither: the graph is to be read.
    const reach_list_c* follow_list() const
    {
        return m_follow & leaf_tag ? nullptr : reinterpret_cast<const reach_list_c*>(m_follow);
    }
    pnode_c* follow_leaf() const
    {
        return m_follow & leaf_tag ? reinterpret_cast<pnode_c*>(m_follow & ~leaf_tag) : nullptr;
    }
    /// The address of either, to read ahead.
    const void* follow() const { return reinterpret_cast<const void*>(m_follow & ~leaf_tag); }
    void set_follow(const reach_list_c* list) { m_follow = reinterpret_cast<std::uintptr_t>(list); }
    void set_follow(pnode_c* node) { m_follow = reinterpret_cast<std::uintptr_t>(node) | leaf_tag; }

private:
    /// Set in a leaf's address, which is never odd.
    static constexpr std::uintptr_t leaf_tag = 1;
    std::uintptr_t m_follow = 0;
};

/// The leaves that the walk over a node's successors reaches, in the walk's order, kept in one
/// block beside the graph. A wide list also notes which entries may begin with each letter.
class reach_list_c {
public:
    /// Null without memory.
    static reach_list_c* make(const pnode_c& owner, std::span<pnode_c* const> leaves);
    static void destroy(const reach_list_c* list);

    std::span<reach_entry_t> entries() { return {first_entry(), m_count}; }
    std::span<const reach_entry_t> entries() const { return {first_entry(), m_count}; }
    /// The positions of the entries that may begin with the letter of that initial_bit; nothing
    /// when the list has no index.
    std::optional<std::span<const std::uint32_t>> with(std::uint32_t letter_bit) const;

private:
    static constexpr std::uint32_t wide = 8;
    static constexpr unsigned letters = 32;

    reach_list_c(std::uint32_t count, bool indexed) : m_count(count), m_indexed(indexed) {}
    reach_entry_t* first_entry() const
    {
        return reinterpret_cast<reach_entry_t*>(const_cast<reach_list_c*>(this) + 1);
    }
    /// Behind the entries: where each letter's positions start, `letters` + 1 of them, and then
    /// the positions.
    std::uint32_t* starts() const
    {
        return reinterpret_cast<std::uint32_t*>(first_entry() + m_count);
    }

    std::uint32_t m_count;
    std::uint32_t m_indexed;
};

/// A list of nodes that it does not own.
class pnode_ptrs_c : public array<pnode_c*, 0> {
public:
    pnode_ptrs_c() = default;
    pnode_ptrs_c(const pnode_ptrs_c& other) : array() { *this = other; }

    /// Appends the nodes of `other` that this list does not hold yet. It does not clear the list.
    pnode_ptrs_c& operator=(const pnode_ptrs_c& other);

    /// Appends the node unless it is in the list already. False when memory runs out.
    bool add(pnode_c* node);
    /// Appends the node without looking for it first.
    bool append(pnode_c* node) { return array::add(node); }
    /// Removes and returns the last node; null when there is none.
    pnode_c* pop();
    /// The position of the node; -1 when it is not in the list.
    int position_of(const pnode_c* node) const;

    void sort_names();
    /// Sorts by name and keeps one node of each name.
    void make_unique_names();
    /// Sorts the newest node first, and removes repeated nodes and null entries.
    void make_unique_ptrs();
};

class pnode_c : public malloc_c {
public:
    pnode_c(pnode_type_t node_type, const char* node_name);
    /// Releases the token data, but not the nodes below: see reset() and destroy().
    ~pnode_c();
    pnode_c(const pnode_c&) = delete;
    pnode_c& operator=(const pnode_c&) = delete;

    void set_name(const char* text) { name = text; }
    void set_type(pnode_type_t node_type) { type = node_type; }

    bool is_leaf() const { return type == pnode_type_t::leaf; }
    /// While compiling: whether the node is a finished construct.
    bool is_complete() const { return (flags & pnode_flag::complete) != 0; }
    void set_complete(bool finished)
    {
        flags = finished ? flags | pnode_flag::complete : flags & ~pnode_flag::complete;
    }
    bool is_named(const char* text) const { return name == text; }
    bool is_keyword() const { return token_type == token_type_t::keyword; }
    bool is_command_end() const { return token_type == token_type_t::command_end; }
    bool is_hidden() const { return data && data->hidden; }
    /// Whether it is a string whose values come from a run-time token.
    bool is_dynamic_string() const;

    /// The token data as the record of the node's token type, which the caller knows.
    template <typename record_t>
    record_t* data_as() const
    {
        return static_cast<record_t*>(data);
    }
    /// The command that the node ends; null for any other node.
    command_token_data_c* command() const
    {
        return is_command_end() ? data_as<command_token_data_c>() : nullptr;
    }

    /// Gives the node a token type and one more use of `record`, in place of what it had.
    void bind(token_type_t new_type, token_data_c* record);

    /// Make `node` a successor, or a member. False when memory runs out.
    bool add_next(pnode_c* node);
    bool add_sub(pnode_c* node);

    /// The first node of this node's chain: the one that knows the container.
    pnode_c* get_left_most_with_parent();
    /// The container whose member this node's chain is; null at the top level.
    pnode_c* get_parent();
    /// The successors of this node, or else of the nearest container that has some; null for none.
    pnode_ptrs_c* find_next_node_list();
    /// The node whose successors those are; null for none.
    pnode_c* find_next_node_owner();
    /// Adds the leaves that may be typed after this node.
    void add_adjacent(pnode_ptrs_c* out);
    /// Adds the leaves below this node that have the name; returns how many it found.
    int find_name(const char* text, pnode_ptrs_c& out);
    /// The first of those leaves, or null.
    pnode_c* find_first(const char* text);

    /// The first successor with the name of `other` whose token data can stand for the other's.
    pnode_c* find_name_in_next(pnode_c* other);
    /// For an optional leaf, the first successor that is an optional part beginning with its name.
    pnode_c* find_optional_name_in_next(pnode_c* other);
    /// The first successor of that type whose members are built like those of `other`.
    pnode_c* find_group_in_next(pnode_c* other, pnode_type_t group_type);

    /// Takes over the successors of `other`, sharing common beginnings; what is shared stays below
    /// `other`, for the caller to delete. While g_merge_in is 0 it removes those paths instead.
    /// The caller empties merge_path first.
    void merge(pnode_c& other);

    /// Deletes the graph below this node, and its reach list.
    void reset();
    /// Deletes `node` (null allowed) and the graph below it.
    static void destroy(pnode_c* node);

    /// False when the node is known to lead only to keywords that do not begin with this letter.
    bool may_begin_with(std::uint32_t letter_bit) const { return (m_initials & letter_bit) != 0; }
    /// The initial_bit of every letter that the node may begin with.
    std::uint32_t initials() const { return m_initials; }
    static std::uint32_t initial_bit(char letter) { return std::uint32_t{1} << (letter & 31); }
    /// Readies the graph from here down, whose records are now final, for life in a merged tree.
    /// The first letters noted here let the search pass over a keyword without reading its record.
    void settle();
    /// Of a settled keyword that clip_refuses_by_text: its first four letters as prefix_of packs
    /// them. 0 for any other node.
    std::uint32_t refusal_prefix() const { return m_refusal_prefix; }
    /// The first four characters of the text in lower case, the first most significant, and zeros
    /// for those that it lacks.
    static std::uint32_t prefix_of(const char* text);

    /// Notes beside a wide `next` list which successors may begin with each letter, so that the
    /// search can pass over the others without reading them. Whatever changes the list of a
    /// settled node calls it.
    void index_successors();
    /// The positions in `next`, in list order, of the successors that may begin with the letter of
    /// that initial_bit; nothing when the list has no index.
    std::optional<std::span<const std::uint32_t>> successors_with(std::uint32_t letter_bit) const;

    /// Notes, for every node from here down whose successors are more than one leaf, the leaves
    /// that the walk over them reaches (reach_list_c): the search then reads that list in place of
    /// the graph. For a root, once its graph is final; any later merge forgets the lists.
    void prepare_reach();
    /// Frees the reach lists from here down.
    void forget_reach();
    /// The list of the leaves that may follow the nodes whose successors this node holds; null
    /// where it has none.
    const reach_list_c* reach() const { return m_reach; }

    /// The name of the component whose definitions made the node; empty when it is not known.
    const char* component_name() const;

    /// Orders nodes by age, so that no result depends on an address.
    std::uint32_t serial() const { return m_serial; }

    // The members lie in pairs of four bytes, for a node to fit the segment's blocks of 120.
    pnode_type_t type;
    std::uint16_t component_index = 0;
    std::uint32_t flags = 0;
    string_c name;
    pnode_c* parent = nullptr; ///< set in the first node of a member's chain
    pnode_c* previous = nullptr;
    pnode_ptrs_c next;
    pnode_ptrs_c sub;
    token_data_c* data = nullptr;
    token_type_t token_type = token_type_t::none;

private:
    static constexpr std::uint32_t any_initial = ~std::uint32_t{0};

    /// The lists of fewer successors are read as they stand.
    static constexpr std::uint32_t wide = 8;
    static constexpr unsigned letters = 32;

    std::uint32_t m_initials = any_initial;
    std::uint32_t m_refusal_prefix = 0;
    std::uint32_t m_serial;
    /// The length of `next` when it was indexed; where each letter's positions start, `letters` + 1
    /// of them; and then the positions.
    std::uint32_t* m_successor_index = nullptr;
    reach_list_c* m_reach = nullptr;

    /// `leaves` is room for the walk.
    void build_reach(std::vector<pnode_c*>& leaves);
    void link_reach();
};

/// Whether `a` is an interface token, and `b` a token of another type or for other media.
bool unmatching_interface_tokens(const pnode_c* a, const pnode_c* b);

/// Negative when leaf `a` accepts fewer words than `b`, and so is the stronger; positive when more.
int stronger_token(const pnode_c* a, const pnode_c* b);
