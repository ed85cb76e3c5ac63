/*
 * Connects the qos, bit flag and PCL expressions to the matching of command words and to help.
 * Each token handler wraps its word in a word_match_t, has the expression parsed, and then accepts
 * the word or refuses it with the offset where parsing stopped. The qos grammar reads the policy
 * keyword and the expression as one text, so that keyword is looked up in the command first. An
 * incomplete expression passes only as the last word, while it is being typed. The parsing objects
 * keep their result for infix, so parse has to come first.
 */
#include "cli_private/tokens/expressions/expression_handlers.h"

#include "cli_private/grammar/pnode_ref.h"
#include "cli_private/tokens/expressions/bit_grammar.h"
#include "cli_private/tokens/expressions/qos_grammar.h"
#include "cli_private/tokens/word_match.h"
#include "platform/parsers/expression.h"

namespace {

/// The policy keyword that was typed last before the step's word, or null.
const char* policy_keyword(const pnode_ref_c* step, const parse_context_c& ctx)
{
    const auto is_policy = [](std::string_view name) {
        return name == "priority" || name == "dwrr";
    };
    // Starts above the given step and climbs, so the nearest policy keyword wins. The keywords of
    // the context are asked only when no step above has one, and then "priority" comes before
    // "dwrr".
    for (step = step ? step->parent : nullptr; step; step = step->parent)
        if (step->node->is_keyword() && is_policy(step->node->name))
            return step->node->name.c_str();
    for (const char* keyword : {"priority", "dwrr"})
        if (ctx.has_keyword(keyword))
            return keyword;
    return nullptr;
}

/// An expression that did not parse is taken only while it is being typed.
int take_unfinished(const word_match_t& match, int result, const char* end)
{
    if (result == CLI_EXP_INCOMPLETE && match.ctx.last_word && !match.word.is_complete())
        return match.accept_text(match.text());
    return match.refuse(end - match.word.text);
}

} // namespace

int qos_token_handler_c::parse(parse_context_c* ctx, const char* text, const char*& end)
{
    qos_parser_context_c context(ctx);
    qos_lexer_c lexer;
    const int result = get_qos_parser().parse(&context, lexer, text, end);
    // Incomplete text counts as read to its end. After an error `end` moves to the start of the
    // terminal that did not fit; for an invalid token, whose kind is negative, it stays where the
    // parser left it.
    if (result == CLI_EXP_INCOMPLETE)
        end = text + std::strlen(text);
    else if (result != CLI_OK && context.lookahead.kind > SR_END)
        end = context.lookahead.position;
    m_parsed.emplace(text, end);
    return result;
}

int qos_token_handler_c::parse(parse_context_c* ctx, const char* text, const char* keyword,
                               const char*& end)
{
    end = text;
    if (!text || !keyword)
        return CLI_ERROR;
    const std::string prefix = std::string(keyword) + " ";
    const std::string whole = prefix + text;
    const char* whole_end = nullptr;
    const int result = parse(ctx, whole.c_str(), whole_end);
    // Maps the stop in the joined text back to `text`. For "dwrr" the prefix has 5 characters, so
    // a stop at 12 becomes 7, and a stop inside the keyword would be negative and becomes 0.
    end += std::max<ptrdiff_t>(whole_end - (whole.c_str() + prefix.size()), 0);
    // Replaces what the inner parse stored, which was taken from the joined text.
    m_parsed.emplace(text, end);
    return result;
}

bool qos_token_handler_c::infix(string_c& out) const
{
    return m_parsed && out.assign(*m_parsed);
}

// Without a policy keyword, a word already begun gets no labels.
void qos_token_handler_c::get_help(parse_context_c* ctx, const char* keyword, const char* word,
                                   help_label_ptrs_c& labels)
{
    if (!word || !*word) {
        labels.add("Start qos expression with '('", "(", true, true);
    } else if (keyword) {
        qos_parser_context_c context(ctx);
        qos_lexer_c lexer;
        // The joined string is a temporary that lives until the end of this statement, which
        // covers the whole call.
        get_qos_parser().help(&context, lexer, (std::string(keyword) + " " + word).c_str(), labels);
    }
}

int qos_exp_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                   tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    const char* end = nullptr;
    const int result =
        qos_token_handler_c().parse(&ctx, word.text, policy_keyword(ctx.current_step, ctx), end);
    return result == CLI_OK ? match.accept_text({word.text, end})
                            : take_unfinished(match, result, end);
}

void qos_exp_token_handler_c::add_dynamic_help(parse_context_c& ctx, pnode_c&, const char* prefix,
                                               help_label_ptrs_c& labels)
{
    // Help searches from the step that the labels carry, where match starts from the current step
    // of the context.
    qos_token_handler_c::get_help(&ctx, policy_keyword(labels.step, ctx), prefix, labels);
}

int bit_exp_handler_c::parse(parse_context_c* ctx, pnode_c& node, const char* text,
                             const char*& end)
{
    // Neither `end` nor the value is touched here, so a caller must set `end` beforehand and
    // cannot take CLI_OK alone as proof of a value.
    if (!text)
        return CLI_OK;
    bit_exp_parser_context_c context(ctx, node);
    bit_exp_lexer_c lexer;
    const int result = get_bit_exp_parser().parse(&context, lexer, text, end);
    // Done after a failure too: in "(syn  foo" `end` moves from 4 to 6, so a refusal points at foo
    // and not at the blanks.
    end = sr_lexer_c::skip_space(end);
    // A failed parse leaves a default value, for which infix still gives true, so the result must
    // be tested as well.
    m_value.emplace();
    // A lone flag as in "(syn)" leaves op_kind empty, so the first field is false, just as for
    // "||".
    if (result == CLI_OK)
        m_value = {context.op_kind == bit_exp_parser_c::and_op, context.set_mask,
                   context.negated_mask};
    return result;
}

bool bit_exp_handler_c::infix(_bit_mask_value_t& out) const
{
    out = m_value.value_or(out);
    return m_value.has_value();
}

void bit_exp_handler_c::get_help(parse_context_c* ctx, pnode_c& node, const char* word,
                                 help_label_ptrs_c& labels)
{
    if (!word || !*word) {
        labels.add("Start bit_exp expression with '('", "(", true, true);
        return;
    }
    bit_exp_parser_context_c context(ctx, node);
    bit_exp_lexer_c lexer;
    get_bit_exp_parser().help(&context, lexer, word, labels);
}

int bit_exp_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                   tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    bit_exp_handler_c expression;
    const char* end = word.text;
    const int result = expression.parse(&ctx, node, word.text, end);
    if (_bit_mask_value_t value; result == CLI_OK && expression.infix(value))
        return match.accept(tlv_type::bit_flags, value, match.text());
    return take_unfinished(match, result, end);
}

void bit_exp_token_handler_c::add_dynamic_help(parse_context_c& ctx, pnode_c& node,
                                               const char* prefix, help_label_ptrs_c& labels)
{
    bit_exp_handler_c::get_help(&ctx, node, prefix, labels);
}

int pcl_exp_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                   tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    exp_c expression;
    const char* end = nullptr;
    const int result = expression.parse(word.text, end);
    // What is accepted is the text that the expression gives back, not the word as typed.
    if (result == CLI_OK)
        return match.accept_text(expression.infix());
    if (result == CLI_ERROR_EXP_ERROR)
        return match.refuse(end - word.text, "%% PCL expression can not use reserved character\n");
    return take_unfinished(match, result, end);
}

void pcl_exp_token_handler_c::add_help(token_data_c*, const char* prefix, help_label_ptrs_c& labels)
{
    exp_c::get_help(prefix, labels);
}
