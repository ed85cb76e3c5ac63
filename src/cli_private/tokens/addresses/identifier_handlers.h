// Link-layer, storage and routing identifiers.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"

/// A MAC address in any of its notations.
class ethernet_token_handler_c : public token_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A World Wide Name.
class wwn_token_handler_c : public token_handler_c {
public:
    constexpr wwn_token_handler_c() : token_handler_c("<hh:hh:hh:hh:hh:hh:hh:hh>") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// A logical unit number.
class lun_token_handler_c : public token_handler_c {
public:
    constexpr lun_token_handler_c() : token_handler_c("<0xhhhh[:hhhh[:hhhh[:hhhh]]]>") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// Octets in hexadecimal, with separators anywhere.
class binary_token_handler_c : public record_token_handler_c<size_token_data_c> {
public:
    constexpr binary_token_handler_c() : record_token_handler_c("HEX-STRING") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// A BGP community, ASN:NN.
class community_token_handler_c : public record_token_handler_c<community_token_data_c> {
public:
    constexpr community_token_handler_c() : record_token_handler_c("Community") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};
