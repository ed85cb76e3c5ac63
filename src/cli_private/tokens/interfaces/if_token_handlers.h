// The handlers of the interface token types. Each keeps the parser of its latest match, from which
// the help for the same word is given.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/interfaces/if_parser.h"
#include "cli_private/tokens/token_handler.h"

#include <optional>

class if_parser_handler_c : public record_token_handler_c<interface_token_data_c> {
public:
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;

protected:
    /// Parses from the word on. Gives the result of the match when that is settled thereby, and
    /// nothing when the parser holds interfaces to deliver.
    std::optional<int> parse(parse_context_c& ctx, const pnode_c& node, const lex_token_c& word,
                             tlv_c* tlv, bool single);

    if_parser_c m_parser;
};

/// One interface.
class if_token_handler_c : public if_parser_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// A range or a list of them. It arrives without reserved VLANs and unallocated bridge domains
/// and, for most types, sorted and merged.
class if_range_token_handler_c : public if_parser_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};
