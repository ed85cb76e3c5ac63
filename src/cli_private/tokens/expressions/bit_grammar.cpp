/*
 * Supplies the tables, lexer and constraints with which the shift-reduce parser reads a list of
 * flags in parentheses. The lexer cuts the text into terminals and calls a word a flag when an
 * unused item fits it. The tables pick a shift or a reduction, and the constraints say whether it
 * is allowed. Shifting a flag or an operator records it in the context, so the result builds up
 * there while reductions only rearrange the stack. Nothing here clears those records, so each
 * parse needs a new context.
 */
#include "cli_private/tokens/expressions/bit_grammar.h"

#include "cli_private/common/text_util.h"
#include "cli_private/tokens/bit_positions.h"
#include "platform/values/result_codes.h"

// Indexed by terminal_t, as is bit_exp_help_g, so both must keep the order of that enumeration.
const char* const bit_exp_parser_c::terminals_g[] = {"\n", "(",  ")",           "!",
                                                     "&&", "||", "enum:##<%td>"};

const sr_help_t bit_exp_parser_c::bit_exp_help_g[] = {
    {"<cr>", " <CR>", false},           {"(", "Start a new bit flag exp", true},
    {")", "Close grouping", true},      {"!", "Not operator, negate a flag", true},
    {"&&", "AND operator", true},       {"||", "OR operator", true},
    {"enum:##<%td>", "bit flag", true},
};

namespace {

using bits = bit_exp_parser_c;

enum nonterminal_t { open_group, negated_flag, nonterminal_count };
constexpr int state_count = 9;

struct item_choice_t {
    int index = -1;
    int candidates = 0;
    bool exact = false;
};

// Used items are passed over, so the same word may fit another item later in the expression. An
// exact name ends the search at once, whatever was found before it.
item_choice_t choose_item(const enum_item_ptrs_c& items, const char* word, unsigned used_mask)
{
    item_choice_t choice;
    for (int index = 0; index < static_cast<int>(items.count()); ++index) {
        const string_c& name = items[index]->label;
        if (cli_bit_pos_set(used_mask, index) || !tok_strstri(name.c_str(), word, nullptr))
            continue;
        if (name.length() == std::strlen(word))
            return {index, 1, true};
        if (choice.index < 0 || name.length() <= items[choice.index]->label.length())
            choice = {index, choice.candidates + 1, false};
    }
    return choice;
}

bit_exp_parser_context_c& bit_context(sr_parse_context_c* ctx)
{
    return static_cast<bit_exp_parser_context_c&>(*ctx);
}

bool all_flags_used(sr_parse_context_c* ctx)
{
    const enum_item_ptrs_c* items = ctx->get_enum_tokens();
    return items && !items->empty() && bit_context(ctx).used_count >= items->count();
}

bool is_operator(int terminal)
{
    return terminal == bits::and_op || terminal == bits::or_op;
}

int bit_flag_constraint(sr_parse_context_c* ctx, int terminal, lex_token_c& token,
                        unsigned checking)
{
    if (terminal != bits::flag || all_flags_used(ctx))
        return CLI_ERROR;
    // validate_action asks with `checking` set, for help among others, so nothing may be recorded
    // before this point.
    if (checking)
        return CLI_OK;
    bit_exp_parser_context_c& context = bit_context(ctx);
    unsigned value = 0;
    unsigned index = 0;
    if (!cli_get_enum_value(ctx->get_enum_tokens(), token.text, context.used_mask, value, index))
        return CLI_ERROR;
    cli_set_bit_pos(context.used_mask, index);
    ++context.used_count;
    // The shift pushes the flag only after this call, so the top is still the token before it. In
    // "(syn && !ack)", with syn valued 1 and ack valued 4, bit 1 goes to set_mask and bit 4 to
    // negated_mask.
    cli_set_bit_pos(ctx->top()->symbol == bits::negation ? context.negated_mask : context.set_mask,
                    value);
    return CLI_OK;
}

int bit_op_constraint(sr_parse_context_c* ctx, int terminal, lex_token_c&, unsigned checking)
{
    std::optional<int>& kind = bit_context(ctx).op_kind;
    // Before the first operator `kind` is empty and value_or gives `terminal` itself, so either
    // operator passes. Once "&&" has been shifted, "||" differs from it and is refused.
    if (!is_operator(terminal) || all_flags_used(ctx) || kind.value_or(terminal) != terminal)
        return CLI_ERROR;
    if (!checking)
        kind = terminal;
    return CLI_OK;
}

// A reduction must refuse an operator that could not be shifted after it. Otherwise help for "(syn
// && ack " would offer "||" too, because state 4 has a reduction in that column.
int reducer_constraint(sr_parse_context_c* ctx, int terminal, lex_token_c& token, unsigned)
{
    return is_operator(terminal) ? bit_op_constraint(ctx, terminal, token, 1) : CLI_OK;
}

// Drops the "!", whose effect was recorded when the flag was shifted. Both nodes must be off the
// stack before push_phrase, which takes the new state from the node below them.
int reduce_bit_val(sr_parse_context_c* ctx, int, lex_token_c&)
{
    sr_node_ptr flag = ctx->pop();
    return ctx->pop() ? ctx->push_phrase(std::move(flag), negated_flag) : CLI_ERROR;
}

/// The "(" stays on the stack and stands for the expression so far.
int reduce_bit_exp(sr_parse_context_c* ctx, int, lex_token_c&)
{
    while (ctx->top() && ctx->top()->symbol != bits::open)
        ctx->pop();
    // The "(" is in state 1 at the first reduction and in state 5 at later ones; the goto rows of
    // both lead to 5.
    const int state = ctx->parser->get_new_state(ctx, open_group);
    if (state < 0)
        return CLI_ERROR;
    ctx->top()->state = state;
    return CLI_OK;
}

// The number is the state entered. S1_2 and S3_4 are for the goto table and carry no constraint,
// since the flag was already recorded at its shift.
constexpr shifter_c S1{1}, S2{2, bit_flag_constraint}, S3{3, bit_op_constraint},
    S4{4, bit_flag_constraint}, S5{5}, S6{6}, S7{7, bit_flag_constraint}, S8{8}, S1_2{2}, S3_4{4};
constexpr reducer_c RE{reduce_bit_exp, reducer_constraint}, RV{reduce_bit_val, reducer_constraint};
constexpr const action_c* ACCEPT = &sr_parser_globals_c::acceptor_g;
constexpr const action_c* _ = &sr_parser_globals_c::nil_g;

// clang-format off
constexpr const action_c* bit_exp_state_table_g[state_count * bits::terminal_count] = {
//  end     (    )    !    &&   ||   flag
    _,      &S1, _,   _,   _,   _,   _,
    _,      _,   _,   &S6, _,   _,   &S2,
    _,      _,   &RE, _,   &S3, &S3, _,
    _,      _,   _,   &S6, _,   _,   &S4,
    _,      _,   &RE, _,   &RE, &RE, _,
    _,      _,   &S8, _,   &S3, &S3, _,
    _,      _,   _,   _,   _,   _,   &S7,
    _,      _,   &RV, _,   &RV, &RV, _,
    ACCEPT, _,   _,   _,   _,   _,   _,
};

// For "(syn && !ack)" the shifts enter states 1, 2, 3, 6 and 7. At ")" the negation is reduced,
// and row 3 gives state 4. The next reduction leaves the "(" in state 5, from where ")" leads to
// 8, which accepts.
constexpr const action_c* bit_exp_shifter_table_g[state_count * nonterminal_count] = {
//  group negated
    _,    _,
    &S5,  &S1_2,
    _,    _,
    _,    &S3_4,
    _,    _,
    &S5,  _,
    _,    _,
    _,    _,
    _,    _,
};
// clang-format on

constexpr sr_parser_c m_bit_exp_parser(bit_exp_state_table_g, bit_exp_shifter_table_g,
                                       bits::terminal_count, state_count, nonterminal_count);

} // namespace

const sr_parser_c& get_bit_exp_parser()
{
    return m_bit_exp_parser;
}

const char* bit_exp_parser_context_c::get_help_text(int terminal) const
{
    if (terminal == bits::flag && token_node->data)
        return token_node->data->help.c_str();
    // The bottom of the stack is no terminal of this grammar.
    return terminal < bits::terminal_count ? bits::bit_exp_help_g[terminal].text : "";
}

lex_token_c* bit_exp_lexer_c::get_next(sr_parse_context_c& ctx, lex_token_c* token)
{
    static constexpr mark_t marks[] = {
        {"(", bits::open},
        {")", bits::close},
        {"!", bits::negation},
        {"&&", bits::and_op, "Expecting &&"},
        {"||", bits::or_op, "Expecting ||"},
    };
    if (lex_token_c* mark = take_mark(token, bits::end, marks))
        return mark;

    const std::string word(lexer.cursor, std::strcspn(lexer.cursor, "()&|!\\\t\n\r "));
    const enum_item_ptrs_c* items = ctx.get_enum_tokens();
    const int found =
        items && ctx.cli_context && !word.empty()
            ? cli_match_enum(*ctx.cli_context, *items, word.c_str(), ctx.get_bit_flags_mask())
            : -1;
    if (found < 0)
        return invalid(token);
    // A prefix at the very end of the text may still grow, so "(sy" is left incomplete. With ")"
    // behind it the same prefix is taken as the flag.
    return found > 0 && lexer.cursor[word.size()] == '\0' ? unfinished(token)
                                                          : take(token, bits::flag, word.size());
}

int cli_match_enum(parse_context_c&, const enum_item_ptrs_c& items, const char* word,
                   unsigned used_mask)
{
    const item_choice_t choice = choose_item(items, word, used_mask);
    return choice.candidates != 1 ? -1 : !choice.exact;
}

// Leaves `value` and `index` untouched when it gives 0. The mask must be the one the lexer matched
// with, or another item could be chosen.
int cli_get_enum_value(const enum_item_ptrs_c* items, const char* word, unsigned used_mask,
                       unsigned& value, unsigned& index)
{
    const int chosen = items ? choose_item(*items, word, used_mask).index : -1;
    if (chosen < 0)
        return 0;
    index = chosen;
    value = (*items)[index]->value;
    return 1;
}
