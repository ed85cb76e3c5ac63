// The token types whose one word is an expression in parentheses.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"
#include "platform/values/token_values.h"

#include <optional>

// The results of the parses below are those of `sr_parser_c::parse`; `end` says how far the text
// was good.

/// One parse of a queuing expression.
class qos_token_handler_c {
public:
    /// `keyword` is the policy that was typed before `text`.
    int parse(parse_context_c* ctx, const char* text, const char* keyword, const char*& end);
    /// For a text that begins with its keyword.
    int parse(parse_context_c* ctx, const char* text, const char*& end);
    /// The text up to that end; false before a parse.
    bool infix(string_c& out) const;

    static void get_help(parse_context_c* ctx, const char* keyword, const char* word,
                         help_label_ptrs_c& labels);

private:
    std::optional<std::string> m_parsed;
};

/// One parse of a bit-flag expression.
class bit_exp_handler_c {
public:
    int parse(parse_context_c* ctx, pnode_c& node, const char* text, const char*& end);
    /// False before a parse.
    bool infix(_bit_mask_value_t& out) const;

    static void get_help(parse_context_c* ctx, pnode_c& node, const char* word,
                         help_label_ptrs_c& labels);

private:
    std::optional<_bit_mask_value_t> m_value;
};

class qos_exp_token_handler_c : public token_handler_c {
public:
    qos_exp_token_handler_c() : token_handler_c("Qos-Expression") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c*, const char*, help_label_ptrs_c&) override {}
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
};

class bit_exp_token_handler_c : public record_token_handler_c<enum_token_data_c> {
public:
    bit_exp_token_handler_c() : record_token_handler_c("Bit-Expression") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c*, const char*, help_label_ptrs_c&) override {}
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
};

class pcl_exp_token_handler_c : public token_handler_c {
public:
    pcl_exp_token_handler_c() : token_handler_c("PCL Expression") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};
