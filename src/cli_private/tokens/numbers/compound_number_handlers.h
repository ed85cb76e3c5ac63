// Numbers that are typed in several fields.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// A time of day, H[:M[:S]], as seconds since midnight.
class time_token_handler_c : public record_token_handler_c<date_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A number with a limited count of decimals.
class float_token_handler_c : public record_token_handler_c<float_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// An autonomous system, N or H.L. A definition that gives the token any flags takes a list.
class asn_token_handler_c : public record_token_handler_c<asn_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A command number, N or H.L, with 16 bits to each.
class cmd_token_handler_c : public record_token_handler_c<cmd_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};
