// Bridge domains.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"
#include "platform/values/range_records.h"

/// One bridge domain.
class bd_token_handler_c : public token_handler_c {
public:
    constexpr bd_token_handler_c() : token_handler_c("BD") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A list such as "5-10,20".
class bd_mrange_token_handler_c : public token_handler_c {
public:
    constexpr bd_mrange_token_handler_c() : token_handler_c("BD-LIST") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// 1 when the text lists only bridge domains that are allocated to this device context and not to
/// the fabric. Else 0, and when the fault has a place, `*position` is that place counted from 1.
int qel_bd_string_to_mrange(std::string_view text, qel_int_multi_range_* list, int* position);
