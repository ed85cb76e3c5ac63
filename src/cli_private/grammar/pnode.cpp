/*
 * Builds, links, compares and tears down a parse graph, and keeps two shortcuts for searching it:
 * a letter index beside a wide successor list, and reach lists of the leaves that may come next.
 * settle() notes first letters from the bottom up, and both shortcuts copy those bits, so they are
 * built after it. prepare_reach() makes the lists in one pass and links them in a second. The
 * pointer lists own nothing, so reset() and destroy() walk the graph to delete nodes.
 */
#include "cli_private/grammar/pnode.h"

#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/cli_pnode_handler.h"
#include "platform/runtime/component_index.h"
#include "platform/values/text.h"

#include <bit>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Stepped before use, so the first node gets 1. A serial also tells whether two pointers mean the
// same node, which an address cannot once it has been freed and handed out again.
std::uint32_t g_last_serial;

// A segment serves blocks of up to 120 bytes from chunks of its own, without the general
// allocator's overhead; a mode tree is mostly nodes.
static_assert(sizeof(pnode_c) <= 120);

// Compares shape alone: type, name and both lists, in order, all the way down. Token data is left
// out, so members that differ in privilege or scope still count as equal.
bool pnodes_equal(const pnode_c* a, const pnode_c* b)
{
    return a->type == b->type && a->name == b->name &&
           std::ranges::equal(a->next, b->next, pnodes_equal) &&
           std::ranges::equal(a->sub, b->sub, pnodes_equal);
}

template <typename predicate_t>
pnode_c* first_of(const pnode_ptrs_c& nodes, predicate_t wanted)
{
    const auto found = std::ranges::find_if(nodes, wanted);
    return found == nodes.end() ? nullptr : *found;
}

/// Calls `visit` for the leaves below `node`, in the order of the syntax, until it gives true.
template <typename visitor_t>
pnode_c* visit_leaves(const pnode_c& node, const visitor_t& visit)
{
    // Members come before successors, as the words inside a container are typed before those
    // behind it. `node` itself is not visited, so a search from a "<cr>" does not find that
    // "<cr>".
    for (const pnode_ptrs_c* list : {&node.sub, &node.next}) {
        for (pnode_c* below : *list) {
            if (below->is_leaf() && visit(*below))
                return below;
            if (pnode_c* found = visit_leaves(*below, visit))
                return found;
        }
    }
    return nullptr;
}

class node_adjacency_c : public adjacency_c {
public:
    explicit node_adjacency_c(pnode_ptrs_c& out) : m_out(out) {}
    // A leaf reached along two ways is listed once, and what the caller already had in the list
    // stays where it is.
    void add_leaf(pnode_c& leaf) override { m_out.add(&leaf); }

private:
    pnode_ptrs_c& m_out;
};

/// Walks the graph itself, and keeps every leaf it meets, in its order.
class reach_walk_c final : public adjacency_c {
public:
    explicit reach_walk_c(std::vector<pnode_c*>& leaves) : m_leaves(leaves)
    {
        use_reach = false;
        // One vector serves all the nodes of build_reach(), so what the last walk left has to go.
        m_leaves.clear();
    }
    void add_leaf(pnode_c& leaf) override { m_leaves.push_back(&leaf); }

private:
    std::vector<pnode_c*>& m_leaves;
};

} // namespace

pnode_ptrs_c& pnode_ptrs_c::operator=(const pnode_ptrs_c& other)
{
    // Decided once, before the loop: a list that starts empty takes the nodes without a lookup,
    // and with them any repeats in `other`. A list {a} given {a, b} looks each one up and ends as
    // {a, b}.
    const bool was_empty = empty();
    for (uint32_t i = 0, total = other.count(); i < total; ++i)
        was_empty ? append(other[i]) : add(other[i]);
    return *this;
}

bool pnode_ptrs_c::add(pnode_c* node)
{
    // Also true for a node that is there already; add_next() and add_sub() then write its back
    // link again.
    return position_of(node) >= 0 || append(node);
}

pnode_c* pnode_ptrs_c::pop()
{
    if (empty())
        return nullptr;
    pnode_c* last = back();
    truncate(count() - 1);
    return last;
}

int pnode_ptrs_c::position_of(const pnode_c* node) const
{
    const auto found = std::find(begin(), end(), node);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

void pnode_ptrs_c::sort_names()
{
    // Stable, because make_unique_names() relies on nodes of one name keeping their order.
    std::ranges::stable_sort(*this, {}, [](const pnode_c* node) { return node->name.view(); });
}

void pnode_ptrs_c::make_unique_names()
{
    sort_names();
    // Of each name the last one stays.
    std::ranges::reverse(*this);
    const auto same_name = [](const pnode_c* a, const pnode_c* b) { return a->name == b->name; };
    // std::unique keeps the first of a run, hence the two reversals. From a1, b1, a2 the sort
    // makes a1, a2, b1; reversed that is b1, a2, a1; a1 is dropped, and the last step gives a2,
    // b1.
    truncate(std::unique(begin(), end(), same_name) - begin());
    std::ranges::reverse(*this);
}

void pnode_ptrs_c::make_unique_ptrs()
{
    // Null entries go first, since the sort reads the serial through each pointer. Equal pointers
    // have equal serials and end up side by side: serials 3, null, 5, 3 become 5, 3, 3 and then 5,
    // 3.
    truncate(std::remove(begin(), end(), nullptr) - begin());
    std::ranges::sort(*this, std::greater(), &pnode_c::serial);
    truncate(std::unique(begin(), end()) - begin());
}

pnode_c::pnode_c(pnode_type_t node_type, const char* node_name)
    : type(node_type), name(node_name), m_serial(++g_last_serial)
{
}

pnode_c::~pnode_c()
{
    bind(token_type_t::none, nullptr);
    free(m_successor_index);
    reach_list_c::destroy(m_reach);
}

void pnode_c::bind(token_type_t new_type, token_data_c* record)
{
    // Counted before the old record is released, so that binding the same record again does not
    // give up its last use in between.
    if (record)
        ++record->use_count;
    // Several nodes may share a record, whose back link names one of them. A link to another node
    // is left alone.
    if (data && data->node == this)
        data->node = nullptr;
    // The release is told the type under which the old record was bound, so it comes before
    // token_type changes.
    if (data)
        clip_token_data_release(token_type, data);
    token_type = new_type;
    data = record;
    // With all bits set the search cannot pass over the node; settle() narrows them once the
    // record is final.
    m_initials = any_initial;
    m_refusal_prefix = 0;
    if (record)
        record->node = this;
}

bool pnode_c::is_dynamic_string() const
{
    return token_type == token_type_t::string && data &&
           data_as<string_token_data_c>()->has(string_flag::dynamic);
}

const char* pnode_c::component_name() const
{
    return find_comp_name_from_index(component_index);
}

bool pnode_c::add_next(pnode_c* node)
{
    if (!next.add(node))
        return false;
    node->previous = this;
    return true;
}

bool pnode_c::add_sub(pnode_c* node)
{
    if (!sub.add(node))
        return false;
    // Set in this member and not in the nodes chained behind it; get_parent() gets there by going
    // back along `previous`.
    node->parent = this;
    return true;
}

pnode_c* pnode_c::get_left_most_with_parent()
{
    pnode_c* node = this;
    while (!node->parent && node->previous)
        node = node->previous;
    return node;
}

pnode_c* pnode_c::get_parent()
{
    return get_left_most_with_parent()->parent;
}

pnode_ptrs_c* pnode_c::find_next_node_list()
{
    pnode_c* owner = find_next_node_owner();
    return owner ? &owner->next : nullptr;
}

pnode_c* pnode_c::find_next_node_owner()
{
    // In "a [ b ] c" the leaf b has no successors, so the loop climbs to the optional part, whose
    // `next` holds c. A node's own successors come before those of its containers.
    for (pnode_c* node = this; node; node = node->get_parent())
        if (!node->next.empty())
            return node;
    return nullptr;
}

void pnode_c::add_adjacent(pnode_ptrs_c* out)
{
    node_adjacency_c(*out).add_following(*this);
}

int pnode_c::find_name(const char* text, pnode_ptrs_c& out)
{
    // The walk meets a leaf once, so a list that began empty needs no lookup. The visitor gives
    // false to keep the walk going to its end; a leaf that `out` held before is counted too.
    const bool was_empty = out.empty();
    int found = 0;
    visit_leaves(*this, [&](pnode_c& leaf) {
        if (leaf.is_named(text))
            found += was_empty ? out.append(&leaf) : out.add(&leaf);
        return false;
    });
    return found;
}

pnode_c* pnode_c::find_first(const char* text)
{
    return visit_leaves(*this, [text](const pnode_c& leaf) { return leaf.is_named(text); });
}

pnode_c* pnode_c::find_name_in_next(pnode_c* other)
{
    return first_of(next, [other](const pnode_c* node) {
        if (node->name != other->name || node->type != other->type)
            return false;
        // Where either side lacks data, name and type decide alone. Otherwise a hidden word stays
        // apart from a shown one, and so do interface tokens for different media.
        return !node->data || !other->data ||
               (node->data->hidden == other->data->hidden &&
                node->data->count == other->data->count &&
                !unmatching_interface_tokens(node, other));
    });
}

pnode_c* pnode_c::find_optional_name_in_next(pnode_c* other)
{
    // The two sides are held to different rules: `other` must have exactly one member, a leaf,
    // while the successor may have more and is judged by its first.
    if (other->type != pnode_type_t::optional || other->sub.count() != 1 ||
        !other->sub[0]->is_leaf())
        return nullptr;
    return first_of(next, [&wanted = other->sub[0]->name](const pnode_c* node) {
        return node->type == pnode_type_t::optional && !node->sub.empty() &&
               node->sub[0]->is_leaf() && node->sub[0]->name == wanted;
    });
}

pnode_c* pnode_c::find_group_in_next(pnode_c* other, pnode_type_t group_type)
{
    // The members are compared along with the chains behind them, but not what follows the two
    // containers, which may differ.
    return first_of(next, [&](const pnode_c* node) {
        return node->type == group_type && std::ranges::equal(node->sub, other->sub, pnodes_equal);
    });
}

// The node itself stays, with its name and token data. Reach lists higher up may name leaves that
// are deleted here and are not touched; merge() on a flagged root forgets them before it removes
// anything.
void pnode_c::reset()
{
    // Its reach list names the leaves that go now.
    reach_list_c::destroy(std::exchange(m_reach, nullptr));
    flags &= ~pnode_flag::reach_ready;
    for (pnode_ptrs_c* list : {&next, &sub}) {
        for (pnode_c* node : *list)
            destroy(node);
        list->reset();
    }
    index_successors();
}

void pnode_c::destroy(pnode_c* node)
{
    if (node)
        node->reset();
    delete node;
}

void pnode_c::settle()
{
    // Bottom up, because a group reads the letters of its members and the index reads those of the
    // successors.
    for (const pnode_ptrs_c* list : {&sub, &next})
        for (pnode_c* node : *list)
            node->settle();

    // The node that the record was bound to last may be one that the tree has no need of.
    if (data)
        data->node = this;

    if (const auto* keyword = is_keyword() ? data_as<keyword_token_data_c>() : nullptr) {
        m_initials = 0;
        // A bit stands for the low five bits of a character, so case does not matter: 's' (0x73)
        // and 'S' (0x53) both give bit 19. Unlike characters may share a bit, as '-' and 'm' do;
        // that costs a closer look at the keyword but does not hide it.
        for (const string_c* spelling : {&keyword->keyword, &keyword->alias, &keyword->xml_name})
            m_initials |= initial_bit(*spelling->c_str());
        m_refusal_prefix = clip_refuses_by_text(*this) ? prefix_of(keyword->keyword.c_str()) : 0;
    } else if (type == pnode_type_t::group || type == pnode_type_t::select) {
        // These begin with one of their members, so they take the members' bits together. An
        // optional part keeps all bits, since what follows it may be typed in its place.
        m_initials = 0;
        for (const pnode_c* member : sub)
            m_initials |= member->m_initials;
    }
    index_successors();
}

std::uint32_t pnode_c::prefix_of(const char* text)
{
    // "no" packs to 0x6e6f0000 and "Show" to 0x73686f77. The pointer stays on the terminator once
    // it gets there, so a short text is not read past its end.
    std::uint32_t prefix = 0;
    for (int i = 0; i < 4; ++i) {
        prefix = prefix << 8 | static_cast<unsigned char>(to_lower(*text));
        text += *text != '\0';
    }
    return prefix;
}

void pnode_c::index_successors()
{
    free(m_successor_index);
    m_successor_index = nullptr;
    const std::uint32_t count = next.count();
    // The old index is freed by now, so a list that has shrunk below the limit is left without
    // one.
    if (count < wide)
        return;

    // Each letter's positions start behind those of the letters before it.
    std::uint32_t starts[letters + 1] = {};
    // A counting sort by letter. If two nodes may begin with letter 1 and one with letter 3, the
    // sums make starts 0, 0, 2, 2, 3: letter 1 owns positions 0 and 1, letter 3 owns position 2. A
    // node with all bits set is counted under every letter.
    for (const pnode_c* node : next)
        for (unsigned letter = 0; letter < letters; ++letter)
            starts[letter + 1] += node->m_initials >> letter & 1;
    std::partial_sum(starts, starts + letters + 1, starts);
    const std::size_t size = 1 + letters + 1 + starts[letters];
    auto* index =
        static_cast<std::uint32_t*>(malloc(size * sizeof *starts, cli_mem_type_t::parse_node));
    // Without the index the search reads the successors themselves.
    if (!index)
        return;
    index[0] = count;
    // Saved before the fill below, which moves the local starts forward. The fill goes by position
    // on the outside, so a letter's positions come out in list order.
    std::copy(starts, starts + letters + 1, index + 1);
    std::uint32_t* const positions = index + 1 + letters + 1;
    for (std::uint32_t position = 0; position < count; ++position)
        for (unsigned letter = 0; letter < letters; ++letter)
            if (next[position]->m_initials >> letter & 1)
                positions[starts[letter]++] = position;
    m_successor_index = index;
}

std::optional<std::span<const std::uint32_t>>
pnode_c::successors_with(std::uint32_t letter_bit) const
{
    // A length other than the noted one shows that the list has changed, and the index is not
    // used. Swapping one node for another keeps the length, so that change shows up only if the
    // list is indexed again.
    if (!m_successor_index || m_successor_index[0] != next.count())
        return std::nullopt;
    const std::uint32_t* const starts = m_successor_index + 1;
    const std::uint32_t* const positions = starts + letters + 1;
    // Expects exactly one bit. Bit 19 gives letter 19; zero would give 32, which has no end entry.
    const auto letter = static_cast<unsigned>(std::countr_zero(letter_bit));
    return std::span(positions + starts[letter], positions + starts[letter + 1]);
}

// The texts are borrowed from the leaf and its record, so an entry holds good only while both stay
// as they are. refusal_prefix is declared ahead of keyword_text and is therefore set when that one
// tests it.
reach_entry_t::reach_entry_t(pnode_c& leaf)
    : leaf(&leaf), data(leaf.data), initials(leaf.initials()),
      refusal_prefix(leaf.refusal_prefix()),
      keyword_text(refusal_prefix ? leaf.data_as<keyword_token_data_c>()->keyword.c_str()
                                  : nullptr),
      name(leaf.name.empty() ? nullptr : leaf.name.c_str())
{
}

reach_list_c* reach_list_c::make(const pnode_c& owner, std::span<pnode_c* const> leaves)
{
    const auto count = static_cast<std::uint32_t>(leaves.size());
    const bool indexed = count >= wide;
    std::uint32_t starts[letters + 1] = {};
    for (const pnode_c* leaf : leaves)
        for (unsigned letter = 0; letter < letters && indexed; ++letter)
            starts[letter + 1] += leaf->initials() >> letter & 1;
    std::partial_sum(starts, starts + letters + 1, starts);

    // One block holds the header, the entries and, for a wide list, 33 starts and the positions.
    // Ten leaves with one letter each need 43 numbers behind the entries.
    const std::size_t size = sizeof(reach_list_c) + count * sizeof(reach_entry_t) +
                             (indexed ? letters + 1 + starts[letters] : 0) * sizeof(std::uint32_t);
    void* memory = owner.malloc(size, cli_mem_type_t::parse_node);
    if (!memory)
        return nullptr;
    auto* list = new (memory) reach_list_c(count, indexed);
    for (std::uint32_t i = 0; i < count; ++i) {
        new (list->first_entry() + i) reach_entry_t(*leaves[i]);
    }
    if (indexed) {
        std::copy(starts, starts + letters + 1, list->starts());
        std::uint32_t* const positions = list->starts() + letters + 1;
        for (std::uint32_t i = 0; i < count; ++i)
            for (unsigned letter = 0; letter < letters; ++letter)
                if (leaves[i]->initials() >> letter & 1)
                    positions[starts[letter]++] = i;
    }
    return list;
}

void reach_list_c::destroy(const reach_list_c* list)
{
    // One call frees the whole block: the entries hold borrowed pointers and need no destructor.
    pnode_c::free(const_cast<reach_list_c*>(list));
}

std::optional<std::span<const std::uint32_t>> reach_list_c::with(std::uint32_t letter_bit) const
{
    if (!m_indexed)
        return std::nullopt;
    // The number of entries is fixed when the list is made, so there is no length to check as in
    // successors_with(). Here too one bit is expected.
    const std::uint32_t* const positions = starts() + letters + 1;
    const auto letter = static_cast<unsigned>(std::countr_zero(letter_bit));
    return std::span(positions + starts()[letter], positions + starts()[letter + 1]);
}

void pnode_c::prepare_reach()
{
    std::vector<pnode_c*> leaves;
    // Two passes, since an entry points at the list of another node, which must exist by then. The
    // flag makes merge() drop the lists, and a root alone gets it.
    build_reach(leaves);
    link_reach();
    if (type == pnode_type_t::root)
        flags |= pnode_flag::reach_ready;
}

void pnode_c::build_reach(std::vector<pnode_c*>& leaves)
{
    // The nodes below go first: they use the same `leaves`, which the walk further down clears and
    // fills for this node.
    for (const pnode_ptrs_c* list : {&sub, &next})
        for (pnode_c* node : *list)
            node->build_reach(leaves);
    reach_list_c::destroy(std::exchange(m_reach, nullptr));
    // A lone leaf is read as it stands.
    if (next.empty() || (next.count() == 1 && next[0]->is_leaf()))
        return;
    reach_walk_c(leaves).add_successors(*this);
    // Each of a run of optional parts reaches all that follow it, so that their lists would grow
    // with the square of the run. Past a few leaves only a root's list is kept, and the list of
    // wide successors that does not reach much further than they do.
    const std::size_t most = type == pnode_type_t::root ? leaves.size()
                             : next.count() >= wide     ? 2 * next.count() + wide
                                                        : wide;
    if (leaves.size() <= most)
        m_reach = reach_list_c::make(*this, leaves);
}

void pnode_c::link_reach()
{
    for (const pnode_ptrs_c* list : {&sub, &next})
        for (pnode_c* node : *list)
            node->link_reach();
    if (!m_reach)
        return;
    for (reach_entry_t& entry : m_reach->entries()) {
        // The successors may hang on a container around the leaf. Where their owner has neither a
        // list nor a lone leaf, the entry stays without a link.
        const pnode_c* owner = entry.leaf->find_next_node_owner();
        if (!owner)
            continue;
        if (owner->m_reach)
            entry.set_follow(owner->m_reach);
        else if (owner->next.count() == 1 && owner->next[0]->is_leaf())
            entry.set_follow(owner->next[0]);
    }
}

void pnode_c::forget_reach()
{
    // The lists go together, because entries in one point at others.
    for (const pnode_ptrs_c* list : {&sub, &next})
        for (pnode_c* node : *list)
            node->forget_reach();
    reach_list_c::destroy(std::exchange(m_reach, nullptr));
    flags &= ~pnode_flag::reach_ready;
}

bool unmatching_interface_tokens(const pnode_c* a, const pnode_c* b)
{
    // The type of `a` decides whether there is anything to compare, so swapping the arguments can
    // change the answer. Two interface tokens of one type match if either lacks data.
    if (a->token_type != token_type_t::interface && a->token_type != token_type_t::interface_mrange)
        return false;
    if (a->token_type != b->token_type)
        return true;
    return a->data && b->data &&
           a->data_as<interface_token_data_c>()->media_mask !=
               b->data_as<interface_token_data_c>()->media_mask;
}

int stronger_token(const pnode_c* a, const pnode_c* b)
{
    const auto is_free_text = [](const pnode_c* node) {
        return node->token_type == token_type_t::string && !node->is_dynamic_string();
    };
    // The order of the tests matters. A keyword is the stronger even against another keyword, and
    // free text the weaker even against free text. Run-time strings rank between: behind keywords
    // and enumerations, ahead of the rest.
    if (a->is_keyword())
        return -1;
    if (is_free_text(a))
        return 1;
    if (a->is_dynamic_string())
        return b->is_keyword() || b->token_type == token_type_t::enumeration ? 1 : -1;
    if (is_free_text(b))
        return -1;
    // What is left ranks by the order of the token types; equal types give 0.
    return static_cast<int>(a->token_type) - static_cast<int>(b->token_type);
}
