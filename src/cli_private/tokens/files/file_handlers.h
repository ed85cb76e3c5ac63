// Places in the switch's file systems.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// A location of an allowed scheme, which never leaves the root of that scheme.
class uri_token_handler_c : public record_token_handler_c<uri_token_data_c> {
public:
    constexpr uri_token_handler_c() : record_token_handler_c("<URI>") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A file under one of the allowed directories, as its absolute path.
class filename_token_handler_c : public record_token_handler_c<filename_token_data_c> {
public:
    constexpr filename_token_handler_c() : record_token_handler_c("WORD") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};
