// Bit-flag expressions over the items of an enumeration: "(syn && !ack)". One expression has one
// kind of operator, and each flag at most once.
#pragma once

#include "cli_private/tokens/expressions/cli_sr_parser.h"
#include "platform/values/token_values.h"

#include <optional>

struct bit_exp_parser_c {
    enum terminal_t : int { end, open, close, negation, and_op, or_op, flag, terminal_count };

    static const char* const terminals_g[terminal_count];
    static const sr_help_t bit_exp_help_g[terminal_count];
};

const sr_parser_c& get_bit_exp_parser();

class bit_exp_parser_context_c final : public sr_parse_context_c {
public:
    bit_exp_parser_context_c(parse_context_c* ctx, const pnode_c& node)
    {
        cli_context = ctx;
        token_node = &node;
    }

    const char* get_token_name(int terminal) const override
    {
        return bit_exp_parser_c::terminals_g[terminal];
    }
    const char* get_help_label(int terminal) const override
    {
        return bit_exp_parser_c::bit_exp_help_g[terminal].label;
    }
    const char* get_help_text(int terminal) const override;
    bool is_expandable(int terminal) const override
    {
        return bit_exp_parser_c::bit_exp_help_g[terminal].expandable;
    }
    unsigned get_bit_flags_mask() const override { return used_mask; }

    std::optional<int> op_kind; ///< the terminal of the first operator
    unsigned used_mask = 0;     ///< by the items' positions
    unsigned used_count = 0;
    unsigned set_mask = 0; ///< this and the next by the items' values
    unsigned negated_mask = 0;
};

class bit_exp_lexer_c final : public sr_lexer_c {
public:
    lex_token_c* get_next(sr_parse_context_c& ctx, lex_token_c* token) override;
};

/// Among the items not yet used: 0 when `word` is the name of one, 1 when it begins one, -1 when it
/// fits none or is ambiguous.
int cli_match_enum(parse_context_c& ctx, const enum_item_ptrs_c& items, const char* word,
                   unsigned used_mask);
/// The value and position of the unused item that `word` names, else of the last of the shortest
/// that it begins; 0 when there is none.
int cli_get_enum_value(const enum_item_ptrs_c* items, const char* word, unsigned used_mask,
                       unsigned& value, unsigned& index);
