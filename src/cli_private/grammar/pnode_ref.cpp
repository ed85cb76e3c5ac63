/*
 * Takes steps from a fixed scratch array, then from the heap, and links each to its parent, so
 * that a path is read backwards from its tip. add_adjacent walks what may follow a step, passes
 * over keywords that cannot take the word, and puts the rest on a candidate list by way of
 * add_child. The list sorts and thins itself, and free_path marks what it drops, while child
 * counts keep shared beginnings in use. Steps, heap list and counters are static and last until
 * release_all, so two searches must not overlap.
 */
#include "cli_private/grammar/pnode_ref.h"

#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/cli_pnode_handler.h"
#include "cli_private/grammar/parse_context.h"
#include "platform/values/text.h"

#include <bit>
#include <memory>
#include <optional>

int pnode_ref_c::m_count;
int pnode_ref_c::m_deleted;

namespace {

std::vector<std::unique_ptr<pnode_ref_c>> g_heap_steps;

/// Makes a step behind `parent` for each leaf that is worth trying.
class step_adjacency_c final : public adjacency_c {
public:
    step_adjacency_c(pnode_ref_c& parent, pnode_ref_ptrs_c& out, const char* start,
                     const char* word, refusals_t* refused)
        : m_parent(parent), m_out(out), m_start(start), m_word(word ? word : ""),
          m_initial(to_lower(*m_word)), m_refused(refused)
    {
        // An empty word leaves `initials` alone and turns off the keyword tests below, so a help
        // request gets steps for keywords of every letter.
        if (m_initial)
            initials = pnode_c::initial_bit(m_initial);
    }

    void add_leaf(pnode_c& leaf) override
    {
        // shares_initial reads the leaf's data unchecked, so a keyword without data must bypass
        // the test; it simply gets a step.
        if (m_initial && leaf.is_keyword() && leaf.data &&
            !needs_step(leaf, leaf.refusal_prefix(), nullptr))
            return;
        add_step(leaf);
    }

    void add_reached(const reach_entry_t& entry) override
    {
        // Only a keyword has a refusal prefix: with its text it tells without the leaf being read.
        const bool keyword = entry.refusal_prefix || (entry.leaf->is_keyword() && entry.data);
        if (m_initial && keyword &&
            !needs_step(*entry.leaf, entry.refusal_prefix, entry.keyword_text))
            return;
        // The step's word is matched before the next word needs the list of what follows.
        __builtin_prefetch(entry.follow());
        add_step(*entry.leaf, &entry);
    }

private:
    void add_step(pnode_c& leaf, const reach_entry_t* entry = nullptr)
    {
        if (pnode_ref_c* step = m_parent.add_child(&leaf, m_start, entry))
            m_out.append(step);
    }

    /// False for a keyword that cannot take the word: it is passed over, or refused. `prefix` is
    /// its refusal_prefix, and `text`, where known, its keyword text.
    bool needs_step(const pnode_c& leaf, std::uint32_t prefix, const char* text)
    {
        if (prefix) {
            // Its first letters tell, where they differ from the word's.
            if (!m_word_prefix)
                m_word_prefix = pnode_c::prefix_of(m_word);
            // XOR clears the bytes that agree, so the leading zero bits divided by 8 give the
            // number of matching letters, 0 to 4. For the word "sxy" and the prefix "show", 8 bits
            // of 's' and 3 of the next byte are zero: 11 / 8 = 1.
            const auto agreeing =
                static_cast<unsigned>(std::countl_zero(prefix ^ *m_word_prefix)) / 8;
            if (agreeing == 0)
                return false;
            // The word either ended where the agreement stops, and is an abbreviation that needs a
            // step, or it differs there and is refused at that letter. "sh" agrees with "show" in
            // 2 letters and then ends: a step. "sxy" is refused at offset 1. Four agreeing letters
            // settle nothing, so the full comparison below decides.
            if (agreeing < 4)
                return m_word[agreeing] == '\0' || !refuse(leaf, agreeing);
        } else if (!shares_initial(leaf)) {
            // Passed over without a refusal: a keyword that differs from the first letter on does
            // not move the caret.
            return false;
        }
        unsigned offset = 0;
        const auto refuses = [&] {
            return text ? clip_text_refuses(text, m_word, &offset)
                        : clip_refuses(leaf, m_word, &offset);
        };
        // The order counts. Without a list the texts are not compared and the step is made; with
        // one, refuses() has to run before refuse(), because it sets `offset`.
        return !m_refused || !refuses() || !refuse(leaf, offset);
    }

    /// False when there is nowhere to note the refusal, and a step must tell it.
    bool refuse(const pnode_c& leaf, unsigned offset)
    {
        if (m_refused)
            m_refused->push_back({&leaf, &m_parent, m_start, offset});
        return m_refused != nullptr;
    }

    // A keyword that shares only its first letter is still tried: it moves the caret.
    bool shares_initial(const pnode_c& leaf) const
    {
        const auto& data = *leaf.data_as<keyword_token_data_c>();
        const auto begins_so = [this](const string_c& text) {
            return to_lower(*text.c_str()) == m_initial;
        };
        return begins_so(data.keyword) || begins_so(data.alias) || begins_so(data.xml_name);
    }

    pnode_ref_c& m_parent;
    pnode_ref_ptrs_c& m_out;
    const char* m_start;
    const char* m_word;
    std::optional<std::uint32_t> m_word_prefix; ///< worked out when a keyword first needs it
    char m_initial;
    refusals_t* m_refused;
};

template <typename predicate_t>
int count_earlier(const pnode_ref_c& step, predicate_t counts)
{
    int count = 0;
    for (const pnode_ref_c* earlier = step.parent; earlier; earlier = earlier->parent)
        count += counts(earlier->tlv);
    return count;
}

int compare_age(const pnode_c* a, const pnode_c* b)
{
    return (a->serial() > b->serial()) - (a->serial() < b->serial());
}

bool end_one_command(const pnode_c* a, const pnode_c* b)
{
    return a->command() && b->command() && a->command()->command_name == b->command()->command_name;
}

token_type_t type_before(const pnode_ref_c* step)
{
    return step->parent && step->parent->node ? step->parent->node->token_type : token_type_t::none;
}

/// A stable insertion sort: it allocates nothing, and any comparison is safe with it.
template <typename compare_t>
void sort_steps(std::vector<pnode_ref_c*>& steps, compare_t compare)
{
    const auto before = [&](const pnode_ref_c* a, const pnode_ref_c* b) {
        return compare(a, b) < 0;
    };
    // An element moves only if it belongs before its left neighbour, and then goes behind its
    // equals, which keeps the sort stable. For 1 3 2, the 2 is looked up among the elements left
    // of 3, lands behind 1, and the rotation gives 1 2 3.
    for (auto next = steps.begin(); next != steps.end(); ++next)
        if (next != steps.begin() && before(*next, next[-1]))
            std::rotate(std::upper_bound(steps.begin(), next - 1, *next, before), next, next + 1);
}

/// Of each run of steps that are `alike`, keeps the last.
template <typename alike_t>
void keep_last_of_each(std::vector<pnode_ref_c*>& steps, alike_t alike)
{
    // Works from the back and packs the survivors against the end, so a write never reaches a step
    // still to be read. Only the survivor kept last is compared, so the list must be sorted first.
    // With a1 a2 b1 alike by letter, b1 stays, a2 stays, a1 is given up and its slot erased.
    auto kept = steps.end();
    for (auto step = steps.end(); step != steps.begin();) {
        --step;
        if (kept != steps.end() && alike((*step)->node, (*kept)->node))
            pnode_ref_c::free_path(*step);
        else
            *--kept = *step;
    }
    steps.erase(steps.begin(), kept);
}

} // namespace

pnode_ref_c* pnode_ref_c::take(pnode_c* for_node)
{
    // Slots are handed out in order and never come back early, not even through free_path. init
    // counts heap steps too, so once the array is used up the heap serves until release_all.
    if (m_count < parse_context_c::m_pnode_ref_scratch_buf_size) {
        pnode_ref_c* step = &parse_context_c::m_pnode_ref_scratch_s[m_count];
        step->init(for_node);
        return step;
    }
    auto* step = new (std::nothrow) pnode_ref_c(for_node);
    if (step)
        g_heap_steps.emplace_back(step);
    else
        CLI_WARN_NO_MEMORY();
    return step;
}

// Pointers to steps, in candidate lists or elsewhere, must not be used after this: heap steps are
// destroyed and scratch slots will be handed out again.
void pnode_ref_c::release_all()
{
    g_heap_steps.clear();
    m_count = m_deleted = 0;
}

// Scratch slots are reused by later searches, so a new field must be reset here as well. A stale
// m_given_up, for example, would make free_path stop at once and leave the parent's child count
// too high.
void pnode_ref_c::init(pnode_c* for_node)
{
    node = for_node;
    entry = nullptr;
    hidden = continued = m_given_up = false;
    tlv.reset();
    child_count = 0;
    parent = next = nullptr;
    rest = word_start = face_value = nullptr;
    match_kind = match_kind_t::none;
    ++m_count;
}

bool pnode_ref_c::get_lex_token(lex_token_c& token)
{
    if (!word_start)
        return false;
    simple_lexer_c lexer(word_start);
    const bool lexed = lexer.get_next(&token) != nullptr;
    // The lexer is local to this call, so the token must not keep a pointer to it.
    token.lexer = nullptr;
    // Set even when lexing fails, to wherever the lexer stopped.
    rest = lexer.cursor;
    return lexed;
}

// Walks from this step towards the start, so the latest match wins. A TLV of type `any` satisfies
// whatever type is asked for, but the label must still agree.
tlv_c* pnode_ref_c::find_in_path(tlv_type type, const char* label)
{
    for (pnode_ref_c* step = this; step; step = step->parent)
        if ((step->tlv.type == type || step->tlv.type == tlv_type::any) &&
            step->tlv.label_view() == label)
            return &step->tlv;
    return nullptr;
}

int pnode_ref_c::arg_count_in_path(const char* label) const
{
    return count_earlier(*this,
                         [label](const tlv_c& earlier) { return earlier.label_view() == label; });
}

int pnode_ref_c::arg_count_in_path(const tlv_c& value) const
{
    return count_earlier(*this, [&value](const tlv_c& earlier) { return earlier == value; });
}

pnode_ref_c* pnode_ref_c::add_child(pnode_c* child_node, const char* start,
                                    const reach_entry_t* entry)
{
    pnode_ref_c* child = take(child_node);
    if (child) {
        child->entry = entry;
        child->parent = this;
        child->word_start = start;
        child->hidden = hidden || child_node->is_hidden();
        // free_path relies on this count: the parent stays in use until its last child is given
        // up.
        ++child_count;
    }
    return child;
}

void pnode_ref_c::add_adjacent(pnode_ref_ptrs_c* out, const char* start, const char* word,
                               refusals_t* refused)
{
    step_adjacency_c adjacency(*this, *out, start, word, refused);
    // The reach entry is asked first; the node's own links are walked only when there is no entry
    // or it cannot supply the followers.
    if (!entry || !adjacency.add_following(*entry))
        adjacency.add_following(*node);
}

void pnode_ref_c::free_path(pnode_ref_c* step)
{
    // Marks steps without releasing memory. If two tips share a parent, giving up the first lowers
    // the parent's count from 2 to 1 and stops there; giving up the second takes it to 0 and goes
    // on upwards. m_given_up keeps a repeated call from lowering a count twice.
    for (; step && step->child_count == 0 && !step->m_given_up; step = step->parent) {
        step->m_given_up = true;
        ++m_deleted;
        if (step->parent)
            --step->parent->child_count;
    }
}

pnode_ref_ptrs_c& pnode_ref_ptrs_c::add(pnode_ref_c* step)
{
    if (std::ranges::find(m_steps, step) == m_steps.end())
        append(step);
    return *this;
}

void pnode_ref_ptrs_c::sort_names()
{
    sort_steps(m_steps, compare_pnode_ref_names);
}

// The sort is stable and the last of each run is kept, so among steps of one name the one added
// last survives.
void pnode_ref_ptrs_c::make_unique_names()
{
    sort_names();
    keep_last_of_each(m_steps,
                      [](const pnode_c* a, const pnode_c* b) { return a->name == b->name; });
}

void pnode_ref_ptrs_c::make_unique_ptrs()
{
    if (size() < 2)
        return;
    sort_steps(m_steps, compare_pnode_refs);
    // Ends of one command are merged even when they are different nodes; the sort decides which of
    // them comes last and stays.
    keep_last_of_each(m_steps, [](const pnode_c* a, const pnode_c* b) {
        return a == b || end_one_command(a, b);
    });
}

int compare_token_type_rank(token_type_t a, token_type_t b, int tie)
{
    const auto rank = [](token_type_t type) {
        // Number 1 gets the highest rank, token_type_count - 1, and larger numbers get less. Zero
        // and numbers out of range share rank 0, below all others.
        const unsigned number = token_type_number(type);
        return number > 0 && number < token_type_count ? token_type_count - number : 0;
    };
    return rank(a) == rank(b) ? tie : rank(a) > rank(b) ? 1 : -1;
}

int compare_pnode_refs(const pnode_ref_c* a, const pnode_ref_c* b)
{
    const pnode_c* first = a->node;
    const pnode_c* second = b->node;
    const int by_age = compare_age(first, second);
    // Two command ends share a token type, so the token before each decides: the end reached
    // through the higher type comes last and survives make_unique_ptrs. Ends of one command
    // reached through equal types tie and keep their list order; other ties go by age, the newer
    // node last.
    if (first->is_command_end() && second->is_command_end())
        return compare_token_type_rank(type_before(a), type_before(b),
                                       end_one_command(first, second) ? 0 : by_age);
    if (first->token_type != second->token_type)
        return compare_token_type_rank(first->token_type, second->token_type, by_age);
    const int by_name = compare_pnode_ref_names(a, b);
    return by_name != 0 ? by_name : by_age;
}

int compare_pnode_ref_names(const pnode_ref_c* a, const pnode_ref_c* b)
{
    return std::strcmp(a->node->name.c_str(), b->node->name.c_str());
}

bool arg_count_below_limit(const pnode_c& node, tlv_ptrs_c& tlvs, const tlv_c* tlv)
{
    // A count of 0 means no limit. With a count of 2, a name found twice in `tlvs` fails the next
    // test, as 2 >= 2.
    if (!node.data || node.data->count == 0)
        return true;
    if (tlvs.count(node.name.view()) >= node.data->count)
        return false;
    return node.token_type != token_type_t::enumeration || !tlv || tlvs.count(*tlv) == 0;
}

void note_source(tlv_c& tlv, const pnode_c& node)
{
    tlv.node = &node;
    // A node without data leaves the TLV's ids and flags as they were.
    if (node.data) {
        tlv.token_id = node.data->tid;
        tlv.command_id = node.data->cid;
        tlv.flags = node.data->flags;
    }
}
