/*
 * Parses queuing expressions with a shift-reduce parser driven by two constant tables. qos_lexer_c
 * cuts the text into terminals, the state table picks a shift or a reduction, and the shifter
 * table gives the state after a reduction. The tables cover nesting only; constraint functions
 * tied to the shifters refuse what depends on the enclosing group. These share the list of open
 * groups in qos_parser_context_c, which shifts extend and reduce_group shortens. Nothing here
 * clears policy_kind, so a parse needs a fresh context.
 */
#include "cli_private/tokens/expressions/qos_grammar.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/tokens/runtime/match_dynamic.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

// Indexed by terminal_t, as is qos_help_g. get_word compares the input with the two keywords here,
// so changing them changes the accepted language, not just a label.
const char* const qos_exp_parser_c::terminals_g[] = {
    "\n", "priority", "dwrr", "(", ")", "[W]", "<class_profile_name>", ","};

const sr_help_t qos_exp_parser_c::qos_help_g[] = {
    {"<cr>", " <CR>", false},
    {"priority", "Specifies priority queing policy", true},
    {"dwrr", "Specifies weighted round robin policy", true},
    {"(", "Open a new service policy group or sub-group", true},
    {")", "Close a service policy group or sub-group", true},
    {"[W]", "Specify the weight for the service class", false},
    {"dynamic:<class_profile_name>", "Class profile name ", true},
    {",", "Delimiter for class profile name", true},
};

namespace {

using qos = qos_exp_parser_c;

enum nonterminal_t { sub_group, weighted_item, policy_group, nonterminal_count };
constexpr int state_count = 11;
// The outermost group and one inside it. This limit refuses the second dwrr in "priority (A, dwrr
// (B[10], dwrr (", which the comparison with policy_kind lets through because the outermost kind
// is priority.
constexpr size_t max_open_groups = 2;

qos_parser_context_c& qos_context(sr_parse_context_c* ctx)
{
    // The cast is unchecked, so the tables below may be run only with a qos_parser_context_c.
    return static_cast<qos_parser_context_c&>(*ctx);
}

bool is_policy(const sr_parse_node_c* node)
{
    return node && (node->symbol == qos::priority || node->symbol == qos::dwrr);
}

int queing_policy_constraint(sr_parse_context_c* ctx, int terminal, lex_token_c&, unsigned checking)
{
    qos_parser_context_c& context = qos_context(ctx);
    // policy_kind is empty before the first keyword and then equals no terminal, so the outermost
    // group passes.
    if (context.policy_kind == terminal || context.constraints.size() >= max_open_groups)
        return CLI_ERROR;
    // With `checking` set the call only asks, so the context stays as it was.
    if (!checking) {
        context.policy_kind = context.policy_kind.value_or(terminal);
        context.constraints.push_back({terminal});
    }
    return CLI_OK;
}

int mark_subgroup(sr_parse_context_c* ctx, int, lex_token_c&, unsigned)
{
    auto& groups = qos_context(ctx).constraints;
    // After a keyword the parenthesis opens that policy's own group, which
    // queing_policy_constraint has already recorded. Anywhere else it starts a sub-group.
    if (is_policy(ctx->top()))
        return CLI_OK;
    // reduce_group counts down at the close, so neighbours such as "(A, B), (C, D)" pass while a
    // sub-group directly within another is refused.
    if (groups.empty() || groups.back().subgroups > 0)
        return CLI_ERROR;
    groups.back().in_subgroup = true;
    ++groups.back().subgroups;
    return CLI_OK;
}

int transition_constraint(sr_parse_context_c* ctx, int terminal, lex_token_c&, unsigned)
{
    const auto& groups = qos_context(ctx).constraints;
    if (groups.empty())
        return CLI_OK;
    // In "dwrr ((C, D)[40])" the members C and D are in a sub-group and take no weight. Once it is
    // reduced, in_subgroup is false again and [40] is required.
    const bool needs_weight = groups.back().kind == qos::dwrr && !groups.back().in_subgroup;
    return needs_weight == (terminal == qos::weight) ? CLI_OK : CLI_ERROR;
}

int reduce_weighted_class(sr_parse_context_c* ctx, int, lex_token_c&)
{
    sr_node_ptr weight = ctx->pop();
    sr_node_ptr item = ctx->pop();
    if (!item)
        return CLI_ERROR;
    sr_parse_context_c::chain_parse_nodes(item.get(), std::move(weight));
    return ctx->push_phrase(std::move(item), weighted_item);
}

int reduce_group(sr_parse_context_c* ctx, int, lex_token_c&)
{
    sr_node_ptr chain;
    const auto put_in_front = [&chain](sr_node_ptr node) {
        sr_parse_context_c::chain_parse_nodes(node.get(), std::move(chain));
        chain = std::move(node);
    };
    // Nodes come off the stack last first, so putting each in front restores the typed order. The
    // loop also removes the opening parenthesis, which uncovers what stood before it.
    for (sr_node_ptr node; (node = ctx->pop()) && node->symbol != qos::open;)
        if (node->symbol == qos::class_name)
            put_in_front(std::move(node));

    auto& groups = qos_context(ctx).constraints;
    if (groups.empty())
        return CLI_ERROR;
    // A keyword on top now means that a whole policy group ends, so its constraint goes too.
    // Otherwise only a sub-group ended and the policy group around it stays open.
    const bool ends_policy = is_policy(ctx->top());
    if (ends_policy) {
        put_in_front(ctx->pop());
        groups.pop_back();
    } else {
        groups.back().in_subgroup = false;
        --groups.back().subgroups;
    }
    return chain ? ctx->push_phrase(std::move(chain), ends_policy ? policy_group : sub_group)
                 : CLI_OK;
}

// The number is the state entered. S10_6 and S10_8 enter the same states as S6 and S8 but without
// a check: they follow a weighted item, for which transition_constraint would demand a second
// weight.
constexpr shifter_c S1{1, queing_policy_constraint}, S2{2}, S3{3, mark_subgroup}, S4{4},
    S5{5, queing_policy_constraint}, S6{6, transition_constraint}, S7{7, transition_constraint},
    S8{8, transition_constraint}, S9{9}, S10{10}, S10_6{6}, S10_8{8};
constexpr reducer_c RG{reduce_group}, RW{reduce_weighted_class};
constexpr const action_c* ACCEPT = &sr_parser_globals_c::acceptor_g;
constexpr const action_c* _ = &sr_parser_globals_c::nil_g;

// clang-format off
constexpr const action_c* qos_state_table_g[state_count * qos::terminal_count] = {
//  end     priority dwrr (    )       [W]  name ,
    _,      &S1,     &S1, _,   _,      _,   _,   _,
    _,      _,       _,   &S2, _,      _,   _,   _,
    _,      &S5,     &S5, &S3, _,      _,   &S4, _,
    _,      _,       _,   &S3, _,      _,   &S4, _,
    _,      _,       _,   _,   &S6,    &S7, _,   &S8,
    _,      _,       _,   &S3, _,      _,   _,   _,
    &RG,    _,       _,   _,   &RG,    &RG, _,   &RG,
    _,      _,       _,   _,   &RW,    _,   _,   &RW,
    _,      &S5,     &S5, &S3, _,      _,   &S4, _,
    ACCEPT, _,       _,   _,   _,      _,   _,   _,
    _,      _,       _,   _,   &S10_6, _,   _,   &S10_8,
};

// Indexed by the state that a reduction uncovers and the phrase it pushes. "dwrr (A[10])" passes
// states 0, 1, 2, 4 and 7; RW takes off A and its weight, and row 2 leads to 10. The parenthesis
// leads to 6, RG takes off the group, and row 0 leads to 9, which accepts the end.
constexpr const action_c* qos_shifter_table_g[state_count * nonterminal_count] = {
//  sub-group weighted policy
    &S9,      _,       &S9,
    _,        _,       _,
    &S4,      &S10,    &S4,
    &S4,      &S10,    _,
    _,        _,       _,
    _,        _,       _,
    _,        _,       _,
    _,        _,       _,
    &S4,      &S10,    &S4,
    _,        _,       _,
    _,        _,       _,
};
// clang-format on

constexpr sr_parser_c m_qos_exp_parser(qos_state_table_g, qos_shifter_table_g, qos::terminal_count,
                                       state_count, nonterminal_count);

/// Looks a class up without leaving a trace in the command's own parse.
int match_class(parse_context_c& ctx, const char* token_name, lex_token_c& word)
{
    const scoped_value_c silent(ctx.step_hidden, true);
    const scoped_value_c no_step(ctx.current_step, nullptr);
    const scoped_value_c result(ctx.result);
    const char* entry = nullptr;
    return clip_match_dynamic(ctx, token_name, word.text, entry, word, nullptr);
}

} // namespace

const sr_parser_c& get_qos_parser()
{
    return m_qos_exp_parser;
}

lex_token_c* qos_lexer_c::get_next(sr_parse_context_c& ctx, lex_token_c* token)
{
    static constexpr mark_t marks[] = {{"(", qos::open}, {")", qos::close}, {",", qos::comma}};
    if (lex_token_c* mark = take_mark(token, qos::end, marks))
        return mark;
    return *lexer.cursor == '[' ? get_weight(token) : get_word(ctx, token);
}

lex_token_c* qos_lexer_c::get_weight(lex_token_c* token)
{
    const char* inside = skip_space(lexer.cursor + 1);
    const char* closing = strchrnul(inside, ']');
    const bool is_number = get_integer(inside, closing) != nullptr;
    // Without a closing bracket the text may just be incomplete: "[" and "[12" are unfinished,
    // while "[xy" is refused.
    if (*closing == '\0')
        return is_number || closing - inside <= 1 ? unfinished(token)
                                                  : invalid(token, "Mismatched square brackets");
    if (!is_number)
        return invalid(token, "Expected integer value not found");
    // The token's text leaves out the brackets, but its position is that of the opening one.
    token->set(qos::weight, inside, closing);
    token->position = std::exchange(lexer.cursor, closing + 1);
    return token;
}

lex_token_c* qos_lexer_c::get_word(sr_parse_context_c& ctx, lex_token_c* token)
{
    const std::string_view word(lexer.cursor, std::strcspn(lexer.cursor, "()[] ,\\\t\n\r"));
    if (word.empty())
        return invalid(token);
    const bool is_last = lexer.cursor[word.size()] == '\0';

    // Keywords are tried before class names and may be cut to two letters in either case, so "dw"
    // is never read as a class. A lone "p" is.
    for (const int policy : {qos::priority, qos::dwrr}) {
        const std::string_view keyword = ctx.get_token_name(policy);
        if (word.size() < 2 || !starts_with_ignoring_case(keyword, word))
            continue;
        // At the end of the text a shortened keyword may still grow: "prio" is unfinished, "prio
        // (" is taken.
        if (is_last && word.size() < keyword.size())
            return unfinished(token);
        token->set(policy, keyword.data());
        token->position = std::exchange(lexer.cursor, lexer.cursor + word.size());
        return token;
    }

    // Set before the lookup, because match_class reads the name from word.text. Without a command
    // context any word passes as a class.
    token->set(qos::class_name, word.data(), word.data() + word.size());
    const int found =
        ctx.cli_context ? match_class(*ctx.cli_context, ctx.get_token_name(qos::class_name), *token)
                        : DYNAMIC_EXACT;
    if (found == DYNAMIC_REFUSED)
        return invalid(token);
    return found == DYNAMIC_BEGUN && is_last ? unfinished(token)
                                             : take(token, qos::class_name, word.size());
}

void test_qos_parser()
{
    constexpr const char* samples[] = {
        "priority ( A, B, C )",
        "priority ( A, B, dwrr (C[10], D[90]), E, F)",
        "dwrr ( A[10], B[10], priority (C, D)[40], E[10], F[10])",
        "priority ( A, B, dwrr ((C, D)[40]), E, F)",
        "dwrr ( A[50], priority ( B, C, D)[30], E[10], priority ( F, G)[10] )",
        "dwrr ( A[50], priority ( B, C, D)[30, E[10], priority ( F, G)[10] )",
        "dwrr ( A[50], B[50]",
        "dwrr ( A, B[50] )",
        "priority ( A, priority (B, C) )",
        "priority ( (A, B), (C, D) )",
    };
    for (const char* sample : samples) {
        // Each pass destroys its context, so a count that grows from pass to pass means that nodes
        // outlived it.
        std::printf("sr_parse_node_count => %d\n", sr_parse_node_c::m_count);
        qos_parser_context_c context(nullptr);
        qos_lexer_c lexer;
        const char* end = nullptr;
        std::printf("status => %d\n", get_qos_parser().parse(&context, lexer, sample, end));
        std::printf("exp_end => %s\n", end ? end : "null");
        std::printf("context.m_stack_size => %d\n", static_cast<int>(context.stack.size()));
    }
    std::printf("sr_parse_node_count => %d\n", sr_parse_node_c::m_count);
}
