// Match steps. A path through a parse graph is a chain of steps, one for each word, addressed by
// its last step. Paths share their beginnings. Steps live until their search ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli_private/grammar/pnode.h"
#include "platform/values/tlv.h"

class lex_token_c;
class parse_context_c;
class pnode_ref_c;
class pnode_ref_ptrs_c;

/// How well a word fitted a keyword, an enumeration or a run-time value.
enum class match_kind_t : std::uint8_t {
    none = 0,
    exact = 1,
    abbreviation = 2, ///< also the empty word of a help request
    tiebreaker = 3,   ///< an abbreviation that reaches the tie-breaker; a value taken on trust
    marked = 4,       ///< ranks below every other kind
    lenient = 5,      ///< a run-time value that is not in its list
};

/// A keyword that cannot take the word at `start`, whatever the context (clip_refuses). The search
/// makes no step for it, but moves the caret as its handler would have.
struct refusal_t {
    const pnode_c* node;
    const pnode_ref_c* parent;
    const char* start;
    unsigned offset; ///< of the caret, into the word
};
using refusals_t = std::vector<refusal_t>;

class pnode_ref_c {
public:
    pnode_ref_c() = default;
    explicit pnode_ref_c(pnode_c* for_node) { init(for_node); }
    pnode_ref_c(const pnode_ref_c&) = delete;
    pnode_ref_c& operator=(const pnode_ref_c&) = delete;

    /// Makes this a new step for `for_node`.
    void init(pnode_c* for_node);

    /// Lexes the step's word and sets `rest` behind it. False when there is none, or it is refused.
    bool get_lex_token(lex_token_c& token);

    /// The latest TLV of the path, this step's included, with that label and type; or null.
    tlv_c* find_in_path(tlv_type type, const char* label);
    /// Whether this step or an earlier one stands for a hidden node.
    bool is_hidden_path() const { return hidden; }
    /// The number of earlier steps whose TLV has the label, or equals `value`.
    int arg_count_in_path(const char* label) const;
    int arg_count_in_path(const tlv_c& value) const;

    /// Appends a new step for every leaf that may follow this one, but for the keywords that do not
    /// share the first letter of `word` (null or empty: all of them). Given `refused`, the keywords
    /// that cannot take the word go there in place of `out`.
    void add_adjacent(pnode_ref_ptrs_c* out, const char* start, const char* word,
                      refusals_t* refused = nullptr);
    /// A new step behind this one; null without memory. `entry` is that of a reach list that
    /// led to the node, if one did.
    pnode_ref_c* add_child(pnode_c* child_node, const char* start,
                           const reach_entry_t* entry = nullptr);

    /// Gives up a path from its tip back to the first step that another path still uses. Harmless
    /// for null, for a step that has children, and for one that was given up before.
    static void free_path(pnode_ref_c* step);

    /// A step from the pool, or from the heap once that is used up; null without memory.
    static pnode_ref_c* take(pnode_c* for_node);
    /// Ends the life of every step.
    static void release_all();

    pnode_c* node = nullptr;
    /// The reach list entry that led to the node; it says what may follow without the graph.
    const reach_entry_t* entry = nullptr;
    bool hidden = false;    ///< inherited along the path
    bool continued = false; ///< a line continuation followed the word
    tlv_c tlv;              ///< filled by the token handler; empty in a starting step
    unsigned child_count = 0;
    pnode_ref_c* parent = nullptr;    ///< null in a starting step, which stands for a tree's root
    pnode_ref_c* next = nullptr;      ///< set only while a path is read from its start
    const char* rest = nullptr;       ///< the line behind the word
    const char* word_start = nullptr; ///< the line from the word on, with the blanks before it
    match_kind_t match_kind = match_kind_t::none;
    const char* face_value = nullptr; ///< the full text that the word was taken for; not owned

    static int m_count;   ///< steps taken in this search
    static int m_deleted; ///< steps given up in this search

private:
    bool m_given_up = false;
};

/// The candidates that compete for one word. The list does not own them; those that it drops are
/// given up with free_path.
class pnode_ref_ptrs_c {
public:
    auto begin() const { return m_steps.begin(); }
    auto end() const { return m_steps.end(); }
    std::size_t size() const { return m_steps.size(); }
    bool empty() const { return m_steps.empty(); }
    pnode_ref_c* operator[](std::size_t index) const { return m_steps[index]; }

    /// Appends the step unless it is in the list already.
    pnode_ref_ptrs_c& add(pnode_ref_c* step);
    /// Appends the step without looking for it first.
    void append(pnode_ref_c* step) { m_steps.push_back(step); }
    /// Forgets the steps, and keeps the memory for the next pass.
    void clear() { m_steps.clear(); }
    void swap(pnode_ref_ptrs_c& other) noexcept { m_steps.swap(other.m_steps); }

    /// Drops the steps for which `unwanted` holds, asking in list order; returns how many.
    template <typename predicate_t>
    int drop_if(predicate_t unwanted)
    {
        std::size_t kept = 0;
        for (pnode_ref_c* step : m_steps) {
            if (unwanted(*step))
                pnode_ref_c::free_path(step);
            else
                m_steps[kept++] = step;
        }
        const auto dropped = static_cast<int>(m_steps.size() - kept);
        m_steps.resize(kept);
        return dropped;
    }

    void sort_names();
    /// Sorts by name and keeps one step of each name.
    void make_unique_names();
    /// Sorts by compare_pnode_refs and keeps one step of each node, and of each command.
    void make_unique_ptrs();

    // Preference (match_preference.cpp). Hidden candidates never set the level, nor make a word
    // ambiguous, but they are dropped like any other.

    /// Keeps the candidates that fit their word best. CLI_ERROR_AMBIGUOUS_COMMAND, with nothing
    /// dropped, when the best stand for different words; else CLI_OK.
    int filter_node_preference();
    /// Drops the hidden command ends when there is a visible one; returns how many.
    int filter_cmd_node_preference();

    /// The number of visible word-like candidates; raises `*level` to the best of theirs.
    int have_high_pref_node(int* level) const;
    /// The number of visible value candidates; sets `*level` to theirs, or else to that of free
    /// text.
    int have_non_low_pref_node(int* level) const;
    /// Whether the visible word-like candidates of `level` differ in face value. Stores the first
    /// face value and the token type of its node.
    bool is_high_pref_node_ambiguous(int level, token_type_t* type, const char** face) const;
    /// Drops the candidates below `level`; returns how many. An abbreviation that only reached its
    /// tie-breaker leaves the arguments, and the other nodes of its keyword `face`.
    int eliminate_lower_pref_nodes(int level, const char* face);

    /// Whether a sibling of `step` is among the candidates that are not weak at the end of the
    /// list, behind `index`. Free text is weak, with file names and URIs in variant 0, else with
    /// addresses.
    bool is_inferior(const pnode_ref_c* step, std::size_t index, unsigned variant) const;
    /// Drops the inferior ones among the weak candidates at the start of the list.
    void kill_inferior(unsigned variant);

private:
    std::vector<pnode_ref_c*> m_steps;
};

/// 1 when type `a` ranks above `b`, -1 when below, `tie` when neither. Keywords rank highest, then
/// the types in the order of their numbers.
int compare_token_type_rank(token_type_t a, token_type_t b, int tie);

/// Positive when `a` belongs after `b`: higher ranks come last. This is not a strict weak order
/// (ends of one command tie, whatever lies between them), so it is not for std::sort.
int compare_pnode_refs(const pnode_ref_c* a, const pnode_ref_c* b);
int compare_pnode_ref_names(const pnode_ref_c* a, const pnode_ref_c* b);

/// Whether the node's repeat limit lets it occur once more after `tlvs`. An enumeration with a
/// limit also takes each value (`tlv`, null allowed) only once.
bool arg_count_below_limit(const pnode_c& node, tlv_ptrs_c& tlvs, const tlv_c* tlv);

/// Tells a word's TLV which node it came from, and that node's ids and flags.
void note_source(tlv_c& tlv, const pnode_c& node);
