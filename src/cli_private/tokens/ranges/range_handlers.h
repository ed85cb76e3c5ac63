// The handlers of numeric ranges ("1-5") and lists of them ("1-5,7").
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/ranges/range_parser.h"
#include "cli_private/tokens/token_handler.h"
#include "platform/values/tlv.h"

/// Where the latest match of a handler stopped. Help is asked for right after the match of the
/// same word, and offers what may follow from there.
struct range_outcome_t {
    range_state_t state = range_state_t::initial;
    range_result_t result = range_result_t::ok;
};

class integer_range_token_handler_c : public record_token_handler_c<integer_token_data_c> {
public:
    explicit integer_range_token_handler_c(tlv_type type = tlv_type::integer_range)
        : m_tlv_type(type)
    {
    }

    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;

private:
    const tlv_type m_tlv_type;
    range_outcome_t m_last;
};

class vsan_range_token_handler_c : public integer_range_token_handler_c {
public:
    vsan_range_token_handler_c() : integer_range_token_handler_c(tlv_type::vsan_range) {}
};

/// Unless the token keeps the typed order, the list arrives sorted and merged, and a VLAN list
/// without the reserved VLANs.
class integer_mrange_token_handler_c : public record_token_handler_c<integer_token_data_c> {
public:
    explicit integer_mrange_token_handler_c(tlv_type type = tlv_type::integer_list)
        : m_tlv_type(type)
    {
    }

    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;

private:
    const tlv_type m_tlv_type;
    range_outcome_t m_last;
};

class vsan_mrange_token_handler_c : public integer_mrange_token_handler_c {
public:
    vsan_mrange_token_handler_c() : integer_mrange_token_handler_c(tlv_type::vsan_list) {}
};

class hex_range_token_handler_c : public record_token_handler_c<uinteger_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;

private:
    range_outcome_t m_last;
};

/// The list arrives as it was typed.
class hex_mrange_token_handler_c : public record_token_handler_c<uinteger_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;

private:
    range_outcome_t m_last;
};

class uinteger_range_token_handler_c : public record_token_handler_c<uinteger_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;

private:
    range_outcome_t m_last;
};
