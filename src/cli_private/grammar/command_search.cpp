#include "cli_private/grammar/command_search.h"

#include "cli_private/common/session_seam.h"
#include "cli_private/common/switches.h"
#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/help_entries.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/grammar/pnode_ref.h"
#include "platform/aaa/static_role.h"
#include "platform/log/debug.h"
#include "platform/values/fq.h"
#include "platform/values/help_label.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

#include <forward_list>
#include <optional>
#include <utility>

int g_semi_matched_cr;
char* g_next_command;
int debug_semi;

namespace {

const char* skip_blanks(const char* text)
{
    while (is_space(*text))
        ++text;
    return text;
}

/// Types whose help is about the inside of their value, and comes from the match just made.
bool helps_after_match(token_type_t type)
{
    using enum token_type_t;
    return type == interface || type == interface_mrange || type == integer_range ||
           type == integer_mrange || type == vsan_range || type == vsan_mrange ||
           type == hex_range || type == hex_mrange || type == uinteger_range || type == asn;
}

bool is_within_repeat_limit(const pnode_ref_c& step)
{
    const pnode_c& node = *step.node;
    if (!node.data || node.data->count == 0)
        return true;
    return online_help_count_ok(&step) &&
           (node.token_type != token_type_t::enumeration || step.arg_count_in_path(step.tlv) == 0);
}

bool is_available_to_role(const pnode_c& node)
{
    if (!g_cli_role_security_mode || !node.data)
        return true;
    cli_user_static_role_redundancy(g_cli_sup_state);
    char reason[128];
    if (check_state_dep_static_role(node.data->scope, reason, sizeof reason) == 1 ||
        !clic_parse_tree_ready())
        return true;
    CLI_TRACE(trace_bit::parsing, "%s: %s", node.name.c_str(), reason);
    return false;
}

enum class precedence_t { undecided, wins, loses };

/// Decides between two ends of a line by the words before them.
precedence_t precedence(const pnode_ref_c& step, const pnode_ref_c& best)
{
    using enum token_type_t;
    if (!step.parent || !best.parent)
        return precedence_t::undecided;
    const pnode_c& own = *step.parent->node;
    const pnode_c& other = *best.parent->node;
    const auto is_weak = [](token_type_t type) {
        return type == string || type == token_type_t::remainder || type == uri || type == filename;
    };

    if (own.token_type == other.token_type) {
        if (own.token_type != string)
            return precedence_t::undecided;
        if (!own.is_dynamic_string())
            return precedence_t::loses;
        return other.is_dynamic_string() ? precedence_t::undecided : precedence_t::wins;
    }
    if (own.is_keyword() || other.is_keyword())
        return own.is_keyword() ? precedence_t::wins : precedence_t::loses;
    if (is_weak(own.token_type))
        return is_weak(other.token_type) ? precedence_t::undecided : precedence_t::loses;
    return precedence_t::wins;
}

void print_candidates(const char* title, const pnode_ref_ptrs_c& steps)
{
    std::printf(title, static_cast<int>(steps.size()));
    for (const pnode_ref_c* step : steps)
        std::printf("%s ", step->node->name.c_str());
    std::printf("\n");
}

void print_refusals(const refusals_t& refused)
{
    std::printf("REFUSED %d: ", static_cast<int>(refused.size()));
    for (const refusal_t& refusal : refused)
        std::printf("%s ", refusal.node->name.c_str());
    std::printf("\n");
}

/// The lists of a pass. They keep their memory from one search to the next.
struct candidates_t {
    pnode_ref_ptrs_c paths;   ///< the steps that matched the word before
    pnode_ref_ptrs_c next;    ///< what may follow them, where the text goes on
    pnode_ref_ptrs_c ends;    ///< what may follow them, where the command's text has ended
    pnode_ref_ptrs_c matched; ///< those of `next` that accept their word
    refusals_t refused;       ///< what may follow them as well, but cannot take the word
};

class search_c {
public:
    search_c(parse_context_c& ctx, const char* end, bool help_mode, help_label_ptrs_c& help)
        : m_ctx(ctx), m_end(end), m_help_mode(help_mode), m_help(help)
    {
        pnode_ref_c::release_all();
        m_lists.paths.clear();
    }

    ~search_c()
    {
        m_ctx.current_step = nullptr;
        m_ctx.step_hidden = false;
        m_help.step = nullptr;
    }

    search_c(const search_c&) = delete;
    search_c& operator=(const search_c&) = delete;

    /// The end of the command that the line stands for, with its path in the context; or null.
    pnode_c* run(pnode_c& root, const char* line)
    {
        // Anywhere in a line, the separator would forge levels of its fully qualified form.
        if (const char* separator = std::strchr(line, CLI_FQ_SEPARATOR)) {
            const lex_token_c& refusal = word_at(separator);
            m_ctx.error(refusal, 0, "%s", refusal.text);
            m_ctx.result = CLI_ERROR_TOK_NO_MATCH;
            return nullptr;
        }

        add_start(root, line);
        if (mode_c* mode = m_ctx.current_mode)
            for (unsigned index = 0; pnode_c* extra = mode_extra_root(*mode, index); ++index)
                add_start(*extra, line);

        pnode_ref_c* found = get_matching_nodes_from_adj_list();
        // A word that one handler found ambiguous stays so, whichever other accepted it.
        if (!found || m_ctx.result == CLI_ERROR_AMBIGUOUS_COMMAND)
            return nullptr;
        copy_path(*found);
        return found->node;
    }

private:
    /// The paths of a pass nearly always stand at one place, so its word is lexed once.
    lex_token_c& word_at(const char* text)
    {
        if (std::exchange(m_word_start, text) != text) {
            m_lexer.set(text);
            m_lexer.get_next(&m_word);
            m_word_end = m_lexer.cursor;
        }
        m_lexer.set(m_word_end);
        return m_word;
    }

    static void set_rest(pnode_ref_c& step, const char* rest)
    {
        constexpr std::size_t length = sizeof line_continuation - 1;
        for (const char* next; *(next = skip_blanks(rest)) == line_continuation[0] &&
                               next[1] == line_continuation[1];) {
            rest = next + length;
            step.continued = true;
        }
        step.rest = rest;
    }

    void add_start(pnode_c& root, const char* line)
    {
        if (pnode_ref_c* step = pnode_ref_c::take(&root)) {
            set_rest(*step, line);
            m_lists.paths.append(step);
        }
    }

    /// A failure that is `hidden` leaves no message and does not move the caret.
    pnode_ref_c* fail(int result, const char* at, unsigned offset, const char* message,
                      bool hidden = false)
    {
        m_ctx.result = result;
        m_ctx.step_hidden = hidden;
        m_ctx.error(word_at(at), offset, "%% %s command", message);
        return nullptr;
    }

    /// One pass for each word, until a command ends or no path is left.
    pnode_ref_c* get_matching_nodes_from_adj_list()
    {
        auto& [paths, next, ends, matched, refused] = m_lists;
        for (; !paths.empty(); paths.swap(matched)) {
            const char* place = paths[paths.size() - 1]->rest;
            if (!expand_paths()) {
                m_ctx.result = CLI_OK_COMMAND_CONTINUE;
                return nullptr;
            }
            if (next.empty() && refused.empty() && ends.empty()) {
                if (m_ctx.result == CLI_ERROR_AMBIGUOUS_COMMAND)
                    return nullptr;
                return fail(CLI_ERROR_TOK_NO_MATCH, place, 0, "Invalid",
                            std::ranges::all_of(paths, &pnode_ref_c::hidden));
            }

            if (debug_semi) [[unlikely]] {
                print_candidates("NEXT %d: ", next);
                if (!refused.empty())
                    print_refusals(refused);
            }
            match_next_word();
            if (matched.size() > 1 && matched.filter_node_preference() != CLI_OK)
                return fail(CLI_ERROR_AMBIGUOUS_COMMAND, place, 1, "Ambiguous");
            if (debug_semi) [[unlikely]] {
                print_candidates("MATCHING %d: ", matched);
                print_candidates("EOT %d:", ends);
            }

            if (g_semi_matched_cr &&
                std::ranges::any_of(matched, &pnode_c::is_command_end, &pnode_ref_c::node))
                return end_at_semicolon(place);
            if (next.empty() && refused.empty())
                return get_cmd_node_from_adj_list();
        }

        // The handlers have said why they refused the word.
        if (!m_help_mode && m_ctx.result != CLI_ERROR_AMBIGUOUS_COMMAND &&
            m_ctx.result != CLI_ERROR_PARSE_ABORTED)
            m_ctx.result = CLI_ERROR_TOK_NO_MATCH;
        return nullptr;
    }

    /// Fills the next list and the end list. False when the command goes on in another line.
    bool expand_paths()
    {
        m_lists.next.clear();
        m_lists.ends.clear();
        m_lists.refused.clear();
        // Paths that stand apart read different words: a node that one of them refuses may be a
        // step of another, and of a node's steps only one is kept.
        refusals_t* const refused = stand_together(m_lists.paths) ? &m_lists.refused : nullptr;
        for (pnode_ref_c* path : m_lists.paths) {
            const lex_token_c& word = word_at(path->rest);
            if (m_help_mode) {
                expand_for_help(*path, word, refused);
            } else if (word.kind == lex_kind::end && path->continued) {
                return false;
            } else if (word.kind == lex_kind::end || path->rest == m_end) {
                path->add_adjacent(&m_lists.ends, path->rest, word.text);
            } else {
                path->add_adjacent(&m_lists.next, path->rest, word.text, refused);
            }
            pnode_ref_c::free_path(path);
        }
        return true;
    }

    static bool stand_together(const pnode_ref_ptrs_c& paths)
    {
        return std::ranges::all_of(
            paths, [place = paths[0]->rest](const char* rest) { return rest == place; },
            &pnode_ref_c::rest);
    }

    void expand_for_help(pnode_ref_c& path, const lex_token_c& word, refusals_t* refused)
    {
        const bool at_pipe = (word.kind == lex_kind::pipe || word.kind == lex_kind::redirect) &&
                             m_end && *skip_blanks(m_end) == word.text[0];
        if (word.kind != lex_kind::end && !at_pipe && !word.is_last_token())
            return path.add_adjacent(&m_lists.next, path.rest, word.text, refused);

        // Without a blank behind it, the path's own word is the one being typed.
        if (*path.rest == '\0' && !path.continued && path.parent) {
            if (!helps_after_match(path.node->token_type))
                add_help_entry(m_ctx, &path, path.word_start, m_help);
            return;
        }
        path.add_adjacent(&m_lists.ends, path.rest, word.text);
        if (path.node->data && path.node->data->has_flag(token_flag::no_terminal) &&
            path.find_in_path(tlv_type::keyword, pnode_name::negation))
            m_lists.ends.drop_if(
                [](const pnode_ref_c& step) { return !step.node->is_command_end(); });
    }

    bool is_open_to_user(const pnode_c& node) const
    {
        return !node.data || node.data->privilege <= m_ctx.privilege;
    }

    /// Offers the step's word to its node. The context then knows where the value ends.
    bool match(pnode_ref_c& step, tlv_c* tlv, pnode_ref_ptrs_c& siblings)
    {
        lex_token_c& word = word_at(step.word_start);
        m_ctx.match_mark = match_mark_t::none;
        m_ctx.match_end = step.rest = m_word_end;
        m_ctx.current_step = &step;
        m_ctx.step_hidden = step.hidden;
        const bool accepted = clip_match(m_ctx, *step.node, word, tlv, siblings) != 0;
        // A path that stands elsewhere in the line replaces the word before faces are compared.
        if (step.face_value == word.text)
            step.face_value = m_kept_words.emplace_front(word.text).c_str();
        return accepted;
    }

    void match_next_word()
    {
        g_semi_matched_cr = 0;
        m_lists.matched.clear();
        m_lists.next.make_unique_ptrs();
        // Each match reads its node's record, which lies apart from the node.
        for (const pnode_ref_c* step : m_lists.next)
            __builtin_prefetch(step->node->data);
        for (pnode_ref_c* step : m_lists.next) {
            const pnode_c& node = *step->node;
            if (!is_open_to_user(node) || (m_ctx.hide_hidden && node.is_hidden()) ||
                !match(*step, &step->tlv, m_lists.next) || !is_within_repeat_limit(*step)) {
                pnode_ref_c::free_path(step);
                continue;
            }
            set_rest(*step, m_ctx.match_end);
            m_lists.matched.append(step);
            if (m_help_mode && helps_after_match(node.token_type) &&
                (*skip_blanks(step->rest) == '\0' || step->rest == m_end))
                add_help_entry(m_ctx, step, step->word_start, m_help);
        }
        // They would have come last: keywords do, and none of them leaves a message.
        refuse_words();
    }

    /// Moves the caret as the handlers of the refused keywords would have. They leave no message,
    /// so only the furthest of them counts; and they all stand at one place.
    void refuse_words()
    {
        const refusals_t& refused = m_lists.refused;
        const bool one_path = m_lists.paths.size() == 1;
        std::optional<unsigned> furthest;
        for (auto refusal = refused.begin(); refusal != refused.end(); ++refusal) {
            // Mostly they agree as far as one another: then only the first is read.
            if (furthest && refusal->offset <= *furthest)
                continue;
            const pnode_c& node = *refusal->node;
            // Of a node's steps only the last would have been tried. Those of one path are alike.
            const auto same_node = [&node](const refusal_t& other) { return other.node == &node; };
            if (!is_open_to_user(node) || node.is_hidden() || refusal->parent->hidden ||
                (!one_path && std::any_of(refusal + 1, refused.end(), same_node)))
                continue;
            furthest = std::max(furthest.value_or(0), refusal->offset);
        }
        if (furthest) {
            m_ctx.step_hidden = false;
            m_ctx.error(word_at(refused[0].start), *furthest);
        }
    }

    pnode_ref_c* end_at_semicolon(const char* place)
    {
        for (pnode_ref_c* step : m_lists.matched) {
            if (step->node->is_command_end() && is_available_to_role(*step->node)) {
                std::free(std::exchange(g_next_command, strdup(step->rest)));
                return m_help_mode ? nullptr : step;
            }
        }
        return fail(CLI_ERROR_INCOMPLETE_COMMAND, place, 0, "Incomplete");
    }

    /// Whether an end-list step accepts the end of the text, or in help the word being typed.
    bool accepts_end(pnode_ref_c& step)
    {
        if (!m_help_mode && !step.node->is_command_end())
            return false;
        if (m_help_mode && !is_open_to_user(*step.node))
            return false;
        tlv_c scratch;
        return match(step, m_help_mode ? &scratch : nullptr, m_lists.ends) &&
               is_available_to_role(*step.node);
    }

    /// Chooses the command among the end list or, in help, adds what that list offers.
    pnode_ref_c* get_cmd_node_from_adj_list()
    {
        pnode_ref_ptrs_c& ends = m_lists.ends;
        if (!m_help_mode && !g_cli_verify_mode && ends.size() > 1)
            ends.filter_cmd_node_preference();
        ends.make_unique_ptrs();

        pnode_ref_ptrs_c& accepted = m_lists.matched;
        pnode_ref_c* best = nullptr;
        int distinct = 0;
        bool hidden = false;
        for (pnode_ref_c* step : ends) {
            if (!accepts_end(*step))
                continue;
            accepted.append(step);
            const precedence_t outcome = best ? precedence(*step, *best) : precedence_t::undecided;
            if (!best || outcome == precedence_t::wins)
                best = step;
            distinct += outcome == precedence_t::undecided;
            hidden = hidden || best->hidden;
            if (m_help_mode)
                add_help_entry(m_ctx, step, step->word_start, m_help);
        }

        if (m_help_mode)
            return nullptr;
        if (distinct == 1)
            return best;
        if (distinct > 1 && (g_cli_verify_mode || g_config_profile_mode))
            return pick_for_verification(accepted);

        if (!best)
            return fail(CLI_ERROR_INCOMPLETE_COMMAND, ends[ends.size() - 1]->word_start, 0,
                        "Incomplete");
        // A hidden command does not give itself away by being ambiguous.
        return fail(hidden ? CLI_ERROR_TOK_NO_MATCH : CLI_ERROR_AMBIGUOUS_COMMAND, best->word_start,
                    1, "Ambiguous", hidden);
    }

    static pnode_ref_c* pick_for_verification(const pnode_ref_ptrs_c& ends)
    {
        pnode_ref_c* picked = ends[0];
        for (pnode_ref_c* step : ends)
            if (!step->node->command()->verify_mode.empty())
                picked = step;
        return picked;
    }

    void copy_path(pnode_ref_c& end)
    {
        pnode_ref_c* step = &end;
        uint32_t length = 0;
        for (; step->parent; step = step->parent, ++length)
            step->parent->next = step;

        m_ctx.recycle_tlvs();
        m_ctx.matched_nodes.clear();
        m_ctx.resize(length);
        m_ctx.matched_nodes.resize(length);
        for (step = step->next; step != &end; step = step->next) {
            note_source(step->tlv, *step->node);
            m_ctx.add_recycled(step->tlv);
            m_ctx.matched_nodes.append(step->node);
            if (step->node->data)
                m_ctx.highest_privilege =
                    std::max<int>(m_ctx.highest_privilege, step->node->data->privilege);
            if (step->continued)
                m_ctx.add(tlv_type::continuation, line_continuation, nullptr, 0);
        }
    }

    static inline candidates_t m_lists;

    parse_context_c& m_ctx;
    const char* const m_end;
    const bool m_help_mode;
    help_label_ptrs_c& m_help;

    simple_lexer_c m_lexer;
    lex_token_c m_word;
    const char* m_word_start = nullptr;
    const char* m_word_end = nullptr;
    std::forward_list<std::string> m_kept_words;
};

} // namespace

pnode_c* get_cmd_node_breadth_first_search(parse_context_c& ctx, pnode_c& root, const char* line,
                                           const char* end, bool help_mode, help_label_ptrs_c& help)
{
    if (!parse_context_c::m_pnode_ref_scratch_s)
        return nullptr;
    pnode_c* found = search_c(ctx, end, help_mode, help).run(root, line);
    return found ? found : &root;
}
