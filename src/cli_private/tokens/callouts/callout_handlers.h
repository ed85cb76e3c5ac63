// Tokens whose values a library supplies at the moment a word is matched or helped.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"
#include "platform/values/tlv.h"

/// One of the values that a completion hook lists.
class tirel_dynamic_str_token_handler_c : public record_token_handler_c<dynamic_str_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// Adds to `out` what the hook `id` lists for `prefix` after the arguments `args`. The value of
/// each item is its position.
void tirel_get_dynamic_strings(enum_token_data_c& out, const char* prefix, int id,
                               tlv_ptrs_c& args);

/// Whatever a user library accepts.
class userdef_token_handler_c : public record_token_handler_c<userdef_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
};

/// The hook tokens on a platform without hooks: two fixed items. The type table has no use for
/// them.
class fixed_list_token_handler_c : public token_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

class bootvar_token_handler_c : public fixed_list_token_handler_c {};
class bootvar_ks_sys_token_handler_c : public fixed_list_token_handler_c {};
class lc_partner_token_handler_c : public fixed_list_token_handler_c {};
class lc_partner_clear_token_handler_c : public fixed_list_token_handler_c {};
class lc_partner_debug_token_handler_c : public fixed_list_token_handler_c {};
class lc_partner_appid_token_handler_c : public fixed_list_token_handler_c {};
class lc_dev_name_token_handler_c : public fixed_list_token_handler_c {};
class ilc_appl_name_token_handler_c : public fixed_list_token_handler_c {};
class ilc_appl_name_ext_token_handler_c : public fixed_list_token_handler_c {};
