// Parsers of addresses and host names. Unless a parser says otherwise, the whole text must be the
// value. What has not been typed yet is zero in the value.
#pragma once

#include "platform/parsers/parse_result.h"
#include "platform/values/address_values.h"

#include <string_view>

/// A.B.C.D, in decimal even with leading zeros.
parse_result_t str_parse_ip(std::string_view text, ipv4_address_t& address);

/// A.B.C.D/LEN
parse_result_t str_parse_ipprefix(std::string_view text, ipv4_prefix_t& prefix);

/// Two words at the start of a line: an address and a contiguous network mask, which is given back
/// as its length. The parser stops after the mask.
parse_result_t str_parse_ipmask(std::string_view line, ipv4_prefix_t& prefix);

/// Any usual form, also with "::" or a dotted IPv4 tail.
parse_result_t str_parse_ipv6(std::string_view text, ipv6_address_t& address);

/// A:B::C:D/LEN
parse_result_t str_parse_ipv6_prefix(std::string_view text, ipv6_prefix_t& prefix);

/// Labels of letters, digits, '_' and inner '-', joined by dots: at most 63 characters each and 253
/// in all. Digits and dots alone are only a beginning, so no mistyped address passes for a name.
parse_result_t str_parse_hostname(std::string_view text);

/// Three groups of up to four digits joined by '.', or six of up to two joined by ':' or by '-'.
parse_result_t str_parse_ethernet(std::string_view text, mac_address_t& address);

/// The notations that a MAC address being typed can still turn out to have.
enum class mac_notation_t {
    short_dotted = 0,
    colons = 1,
    dashes = 2,
    full_dotted = 3,
    any_full = 123,
    any = -1,
};
mac_notation_t str_get_mac_type(std::string_view prefix);

/// ASN:NN. On entry the two kinds of `community` name the forms that are allowed besides plain
/// numbers. On return they name the forms that were typed or, before the ':', are still possible.
parse_result_t str_parse_community(std::string_view text, community_value_t& community);
