// Queuing expressions: "priority (A, B, dwrr (C[10], (D, E)[90]))". Every member of a dwrr group
// has a weight, and a group may hold groups of the other kind.
#pragma once

#include "cli_private/tokens/expressions/cli_sr_parser.h"

#include <optional>

struct qos_exp_parser_c {
    enum terminal_t : int {
        end,
        priority,
        dwrr,
        open,
        close,
        weight,
        class_name,
        comma,
        terminal_count
    };

    static const char* const terminals_g[terminal_count];
    static const sr_help_t qos_help_g[terminal_count];
};

const sr_parser_c& get_qos_parser();

/// A policy group that is still open.
struct qos_constraint_c {
    int kind; ///< the terminal of its keyword
    int subgroups = 0;
    bool in_subgroup = false;
};

class qos_parser_context_c final : public sr_parse_context_c {
public:
    /// With `ctx`, class names must be values of the run-time token "<class_profile_name>".
    explicit qos_parser_context_c(parse_context_c* ctx) { cli_context = ctx; }

    const char* get_token_name(int terminal) const override
    {
        return qos_exp_parser_c::terminals_g[terminal];
    }
    const char* get_help_label(int terminal) const override
    {
        return qos_exp_parser_c::qos_help_g[terminal].label;
    }
    const char* get_help_text(int terminal) const override
    {
        return qos_exp_parser_c::qos_help_g[terminal].text;
    }
    bool is_expandable(int terminal) const override
    {
        return qos_exp_parser_c::qos_help_g[terminal].expandable;
    }

    std::optional<int> policy_kind;            ///< of the outermost group
    std::vector<qos_constraint_c> constraints; ///< the innermost last
};

class qos_lexer_c final : public sr_lexer_c {
public:
    lex_token_c* get_next(sr_parse_context_c& ctx, lex_token_c* token) override;

private:
    lex_token_c* get_weight(lex_token_c* token);
    lex_token_c* get_word(sr_parse_context_c& ctx, lex_token_c* token);
};

/// Parses ten sample expressions and prints how each went.
void test_qos_parser();
