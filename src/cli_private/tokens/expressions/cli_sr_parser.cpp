/*
 * Runs a grammar given as constant tables, by shifting tokens onto the stack of a context and
 * reducing them there. The parse loop looks up an action for the state on top and the lookahead;
 * the action asks its constraint and then changes the stack. Each node carries the state entered
 * with it, so popping nodes brings an earlier state back. Help runs the same parse, then uses the
 * stack it left to find the terminals with an allowed action. The lexer helpers cut out blanks and
 * fixed marks for the lexers of the grammars.
 */
#include "cli_private/tokens/expressions/cli_sr_parser.h"

#include "cli_private/common/text_util.h"
#include "cli_private/tokens/bit_positions.h"
#include "cli_private/tokens/runtime/cli_dynamic_token.h"
#include "platform/values/result_codes.h"

namespace {

constexpr int bottom_symbol = 7;

// SR_INVALID is negative and so lies outside the columns: an invalid token finds no action, which
// ends the parse.
const action_c* entry_of(const action_c* const* table, int row, int rows, int column, int columns)
{
    if (!table || row < 0 || row >= rows || column < 0 || column >= columns)
        return nullptr;
    const action_c* entry = table[row * columns + column];
    return entry == &sr_parser_globals_c::nil_g ? nullptr : entry;
}

bool begins(const string_c& name, const char* prefix)
{
    return !prefix || tok_strstri(name.c_str(), prefix, nullptr);
}

} // namespace

bool action_c::is_acceptor() const
{
    return this == &sr_parser_globals_c::acceptor_g;
}

int action_c::validate_action(sr_parse_context_c* ctx, int terminal, lex_token_c& token) const
{
    return m_constraint && ctx ? m_constraint(ctx, terminal, token, 1) : CLI_OK;
}

int shifter_c::do_action(sr_parse_context_c* ctx) const
{
    if (!ctx || !ctx->current)
        return CLI_ERROR;
    lex_token_c& token = *ctx->current;
    // Called with 0, a constraint may record the token in the context. It runs before the push, so
    // a refusal leaves the stack as it was.
    if (const int refusal = m_constraint ? m_constraint(ctx, token.kind, token, 0) : CLI_OK)
        return refusal;
    ctx->push(std::make_unique<sr_parse_node_c>(token.kind, token.view(), new_state));
    return CLI_OK;
}

int reducer_c::do_action(sr_parse_context_c* ctx) const
{
    if (!ctx || !m_reduce)
        return CLI_ERROR;
    // Checked against the terminal that follows, before the reduction pops anything.
    const int refusal = validate_action(ctx, ctx->lookahead.kind, ctx->lookahead);
    return refusal ? refusal : m_reduce(ctx, ctx->lookahead.kind, ctx->lookahead);
}

sr_node_ptr sr_parse_context_c::pop()
{
    if (stack.empty())
        return nullptr;
    sr_node_ptr node = std::move(stack.back());
    stack.pop_back();
    return node;
}

int sr_parse_context_c::push_phrase(sr_node_ptr phrase, int nonterminal)
{
    // The nodes of the phrase must already be popped, because the state comes from the node that
    // is then on top. A phrase without a state is destroyed on return.
    phrase->state = parser->get_new_state(this, nonterminal);
    if (phrase->state < 0)
        return CLI_ERROR;
    push(std::move(phrase));
    return CLI_OK;
}

sr_parse_node_c* sr_parse_context_c::chain_parse_nodes(sr_parse_node_c* first, sr_node_ptr second)
{
    // This call owns `second`, so with a null `first` it is destroyed on return.
    if (!first || !second)
        return first;
    while (first->next)
        first = first->next.get();
    // Ownership runs along `next` only; `prev` is a plain pointer back.
    second->prev = first;
    first->next = std::move(second);
    return first;
}

const enum_item_ptrs_c* sr_parse_context_c::get_enum_tokens() const
{
    const bool has_items = token_node && token_node->data &&
                           (token_node->token_type == token_type_t::enumeration ||
                            token_node->token_type == token_type_t::bit_exp);
    return has_items ? &token_node->data_as<enum_token_data_c>()->items : nullptr;
}

bool sr_parse_context_c::is_dynamic(const char* label, const char*& name)
{
    unsigned length = 0;
    if (!tok_strstri(label, "dynamic:", &length))
        return false;
    name = label + length;
    return true;
}

bool sr_parse_context_c::is_enumeration(const char* label)
{
    return tok_strstri(label, "enum:", nullptr);
}

std::vector<int> sr_parse_context_c::allowed_terminals()
{
    std::vector<int> terminals;
    for (int terminal = 0; top() && terminal < parser->terminal_count; ++terminal) {
        // Uses the same table and constraints as the parse, but validate_action only checks, so
        // listing the terminals does not mark a flag or an operator as used.
        const action_c* action = parser->get_action(top()->state, terminal);
        if (action && action->validate_action(this, terminal, lookahead) == CLI_OK)
            terminals.push_back(terminal);
    }
    return terminals;
}

const char* sr_parse_context_c::get_follow(string_c& out)
{
    const char* separator = "";
    for (const int terminal : allowed_terminals()) {
        out += text_format("%s\"%s\"", separator, get_token_name(terminal));
        separator = " | ";
    }
    return out.c_str();
}

void sr_parse_context_c::add_help(help_label_ptrs_c& labels, const char* rest)
{
    if (!top())
        return;
    // An empty rest means that the text stops right behind the last token, which is then shown
    // itself. For "(syn " the rest is a blank, skipped only after this test, so what may follow
    // syn is offered.
    if (*rest == '\0') {
        labels.add(get_help_text(top()->symbol), top()->text.c_str(), false, true);
        return;
    }
    rest = sr_lexer_c::skip_space(rest);
    for (const int terminal : allowed_terminals()) {
        const char* label = get_help_label(terminal);
        if (const char* name = nullptr; is_dynamic(label, name))
            add_dynamic_help(labels, name, rest, terminal);
        else if (is_enumeration(label))
            add_enumeration_help(labels, rest, terminal);
        else if (*rest == '[' || tok_strstri(label, rest, nullptr))
            labels.add(get_help_text(terminal), label, is_expandable(terminal), true);
    }
}

void sr_parse_context_c::add_dynamic_help(help_label_ptrs_c& labels, const char* name,
                                          const char* prefix, int terminal) const
{
    const dynamic_token_ptrs_c* tokens = cli_context ? cli_context->lists.dynamic_tokens : nullptr;
    dynamic_token_c* token = nullptr;
    if (!tokens || !tokens->find_tokens(name, token))
        return;
    for (const dynamic_item_c* item : token->items)
        if (begins(item->keyword, prefix))
            labels.add(item->help.empty() ? get_help_text(terminal) : item->help.c_str(),
                       item->keyword.c_str(), true, true);
}

void sr_parse_context_c::add_enumeration_help(help_label_ptrs_c& labels, const char* prefix,
                                              int terminal) const
{
    const enum_item_ptrs_c* items = get_enum_tokens();
    for (unsigned index = 0; items && index < items->count(); ++index) {
        const enum_item_c& item = *(*items)[index];
        // The mask goes by position in the list, as `index` does, so an item already in the
        // expression is not offered again.
        if (!cli_bit_pos_set(get_bit_flags_mask(), index) && begins(item.label, prefix))
            labels.add(item.help.empty() ? get_help_text(terminal) : item.help.c_str(),
                       item.label.c_str(), true, true);
    }
}

const char* sr_lexer_c::get_integer(const char* start, const char* end)
{
    const std::string_view digits = text_trim({start, end});
    // all_of is true for an empty range, so that case is refused first. The result is the
    // untrimmed `start`, and blanks may still lie before the digits.
    return !digits.empty() && std::ranges::all_of(digits, is_digit) ? start : nullptr;
}

const char* sr_lexer_c::skip_space(const char* text)
{
    while (is_space(*text) || std::string_view(text).starts_with(line_continuation))
        ++text;
    return text;
}

lex_token_c* sr_lexer_c::take_mark(lex_token_c* token, int end, std::span<const mark_t> marks)
{
    lexer.cursor = skip_space(lexer.cursor);
    if (*lexer.cursor == '\0')
        return take(token, end, 0);
    for (const mark_t& mark : marks) {
        // The first mark that shares the first character decides the result, so a grammar cannot
        // have two marks that begin alike.
        if (*lexer.cursor != mark.text.front())
            continue;
        size_t same = 1;
        // The null at the end of the text differs from the mark and stops the count. For "&&" the
        // text "&" stops at 1 and is unfinished, while "&x" also stops at 1 but is invalid.
        while (same < mark.text.size() && lexer.cursor[same] == mark.text[same])
            ++same;
        if (same == mark.text.size())
            return take(token, mark.terminal, same);
        // Only the end of the text may yet finish the mark.
        if (lexer.cursor[same] == '\0')
            return unfinished(token);
        return mark.complaint ? invalid(token, mark.complaint) : invalid(token);
    }
    return nullptr;
}

lex_token_c* sr_lexer_c::take(lex_token_c* token, int terminal, size_t length)
{
    token->set(terminal, lexer.cursor, lexer.cursor + length);
    lexer.cursor += length;
    return token;
}

lex_token_c* sr_lexer_c::unfinished(lex_token_c* token) const
{
    token->set(SR_END, lexer.cursor);
    return token;
}

lex_token_c* sr_lexer_c::invalid(lex_token_c* token, const char* why)
{
    token->set(SR_INVALID, why);
    return token;
}

const action_c* sr_parser_c::get_action(int state, int terminal) const
{
    return entry_of(m_actions, state, state_count, terminal, terminal_count);
}

const action_c* sr_parser_c::get_action(sr_parse_context_c* ctx, sr_lexer_c& lexer) const
{
    // A reduction does not use up the lookahead: its kind stays set, and the same token is looked
    // up again in the new state. Only a shift resets the kind to SR_END, which makes this read the
    // next token.
    ctx->current =
        ctx->lookahead.kind == SR_END ? lexer.get_next(*ctx, &ctx->lookahead) : &ctx->lookahead;
    return ctx->current ? get_action(ctx->top() ? ctx->top()->state : 0, ctx->current->kind)
                        : nullptr;
}

int sr_parser_c::get_new_state(const sr_parse_context_c* ctx, int nonterminal) const
{
    const action_c* entry = ctx->top() ? entry_of(m_gotos, ctx->top()->state, state_count,
                                                  nonterminal, nonterminal_count)
                                       : nullptr;
    return entry && entry->is_shifter() ? static_cast<const shifter_c*>(entry)->new_state : -1;
}

int sr_parser_c::parse(sr_parse_context_c* ctx, sr_lexer_c& lexer, const char* text,
                       const char*& end) const
{
    end = text;
    lexer.lexer.set(text);
    ctx->parser = this;
    // The bottom node holds the start state 0, so the stack has a top even before the first token.
    ctx->push(std::make_unique<sr_parse_node_c>(bottom_symbol, "", 0));

    while (const action_c* action = get_action(ctx, lexer)) {
        // Must be tested before do_action, because the acceptor is itself a shifter and would push
        // a node instead of ending the parse.
        if (action->is_acceptor())
            return CLI_OK;
        if (action->do_action(ctx) != CLI_OK)
            return CLI_ERROR;
        if (action->is_shifter()) {
            ctx->lookahead.kind = SR_END;
            // Taken only at a shift, since reading a lookahead can already move the cursor. In
            // "(syn foo" `end` stays right behind syn, although the cursor has passed the blank.
            end = lexer.lexer.cursor;
        }
    }
    // Running out of text where an action is missing means that more input could help: "(syn &&"
    // is incomplete. A ")" at the very start is a real token with no action, so it is an error.
    return ctx->current && ctx->current->kind == SR_END ? CLI_EXP_INCOMPLETE : CLI_ERROR;
}

void sr_parser_c::help(sr_parse_context_c* ctx, sr_lexer_c& lexer, const char* text,
                       help_label_ptrs_c& labels) const
{
    const char* end = nullptr;
    if (parse(ctx, lexer, text, end) == CLI_OK)
        labels.add("", " <CR>", false, true);
    else
        ctx->add_help(labels, end);
}
