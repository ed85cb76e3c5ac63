// IP addresses, prefixes and hosts, of the classes that their definition allows.
#pragma once

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/token_handler.h"
#include "platform/parsers/parse_result.h"
#include "platform/values/address_values.h"

/// A.B.C.D
class ipaddr_token_handler_c : public record_token_handler_c<ipaddr_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// An IPv4 address and a length.
class ipprefix_token_handler_c : public record_token_handler_c<ipaddr_token_data_c> {
public:
    constexpr ipprefix_token_handler_c() : record_token_handler_c("A.B.C.D/LEN") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// A prefix, or two words: an address and its mask.
class ipmaskorlen_token_handler_c : public record_token_handler_c<ipmaskorlen_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// An IPv6 address or, where allowed, a host name to resolve or a user at either.
class ipv6_token_handler_c : public record_token_handler_c<ipaddr_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// An IPv6 address and a length.
class ipv6_prefix_token_handler_c : public record_token_handler_c<ipaddr_token_data_c> {
public:
    constexpr ipv6_prefix_token_handler_c() : record_token_handler_c("A:B::C:D/LEN") {}
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
};

/// An address, or a host name that is left unresolved.
class nameorip_token_handler_c : public record_token_handler_c<nameorip_token_data_c> {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// [user@]host, kept as text.
class user_at_host_token_handler_c : public token_handler_c {
public:
    int match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv) override;
    void add_help(token_data_c* data, const char* prefix, help_label_ptrs_c& labels) override;
};

/// 1 when the token takes the word, of which the address parser made `address` and `result`; else 0
/// with the reason recorded. For a token that allows plain numbers the two may be replaced.
int rigorous_check_ip(parse_context_c& ctx, const ipaddr_token_data_c& data, pnode_c& node,
                      lex_token_c& word, ipv4_address_t& address, parse_result_t& result);

/// Each writes the shortest text of the value into `out`, and returns that text.
const char* clip_ipv6_to_string(const ipv6_address_t& address, fixed_string_c& out);
const char* clip_ipv6_prefix_to_string(const ipv6_prefix_t& prefix, fixed_string_c& out);
