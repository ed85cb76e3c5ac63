// Placeholders whose value is one of a list of named items.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"
#include "platform/values/tlv.h"

#include <functional>

/// Takes the name of an item, or an abbreviation that fits only one.
class enum_token_handler_c : public record_token_handler_c<enum_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
    void add_dynamic_help(parse_context_c& ctx, pnode_c& node, const char* prefix,
                          help_label_ptrs_c& labels) override;
};

/// How a word compares with the names of some items.
struct enum_search_t {
    const enum_item_c* item = nullptr; ///< the one named in full, or else the last one begun
    bool exact = false;
    unsigned candidates = 0;
    unsigned agreeing = 0; ///< the most characters that the word shares with any name

    bool ambiguous() const { return !exact && candidates > 1; }
};
enum_search_t enum_search(const enum_token_data_c& items, const char* word);

/// The first item whose name the word begins, or null.
const enum_item_c* enum_first_begun(const enum_token_data_c& items, const char* word);

/// Offers the visible items that `prefix` begins, but for those that `is_used` says the command has
/// already; it is asked only for a token with a repeat limit. `data` is the token's own record.
void enum_offer_items(const enum_token_data_c& items, const token_data_c& data, const char* prefix,
                      help_label_ptrs_c& labels,
                      const std::function<bool(const enum_item_c&)>& is_used);

/// The label under which the token that is being helped would put its value.
std::string_view helped_label(const token_data_c& data, const help_label_ptrs_c& labels);

/// Match and help for a handler that brings its own items. Of several names that the word begins,
/// a shorter one listed earlier wins.
int enum_match(tlv_type type, const enum_token_data_c* items, parse_context_c& ctx, pnode_c& node,
               lex_token_c& word, tlv_c* tlv);
void enum_add_help(tlv_type type, const enum_token_data_c* items, token_data_c* data,
                   const char* prefix, help_label_ptrs_c& labels);
