// Interface token handlers over the media parser, for programs that build their own: the type table
// holds those of if_token_handlers.h. Their help reads the text anew.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// One interface. Its value has the name as typed, and an index when the platform has one for it.
class interface_token_handler_c : public record_token_handler_c<interface_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A range in each field, or "*" for all of it. Its value is an `if_range_t`.
class interface_range_token_handler_c : public record_token_handler_c<interface_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};
