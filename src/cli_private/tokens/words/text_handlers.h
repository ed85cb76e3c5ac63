// Free text, and the end of a command.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// One word or quoted text; perhaps held to patterns, a run-time token or the alias map.
class string_token_handler_c : public record_token_handler_c<string_token_data_c> {
public:
    constexpr string_token_handler_c() : record_token_handler_c("WORD") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
    void add_alias_map_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                            help_label_ptrs_c& labels) override;
};

/// The rest of the line.
class remainder_token_handler_c : public record_token_handler_c<remainder_token_data_c> {
public:
    constexpr remainder_token_handler_c() : record_token_handler_c("LINE") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A password, with or without the digit that says how it is encrypted.
class password_token_handler_c : public record_token_handler_c<password_token_data_c> {
public:
    constexpr password_token_handler_c() : record_token_handler_c("Password") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// What may end a command: the end of the line, ";", or the start of an output filter.
class command_token_handler_c : public record_token_handler_c<command_token_data_c> {
public:
    constexpr command_token_handler_c() : record_token_handler_c(" <CR>") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// Never matches.
class unused_token_handler_c : public token_handler_c {
public:
    constexpr unused_token_handler_c() : token_handler_c("{12345678-1234-1234-1234-123456789012}")
    {
    }
};
