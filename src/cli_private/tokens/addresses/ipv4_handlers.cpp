#include "cli_private/tokens/addresses/ip_handlers.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/patterns.h"
#include "platform/parsers/addresses.h"
#include "platform/parsers/numbers.h"

#include <bit>

namespace {

namespace option = address_option;

constexpr uint32_t loopback_address = 0x7f000001;

bool is_multicast(uint32_t address)
{
    return address >> 28 == 0xe;
}

/// 224.0.0.0/24, which the routing protocols use on a link.
bool is_reserved_multicast(uint32_t address)
{
    return address >> 8 == 0xe00000;
}

/// The message when the token lacks the option, else null.
const char* needs(const ipaddr_token_data_c& data, uint32_t wanted, const char* message)
{
    return data.allows(wanted) ? nullptr : message;
}

/// Why the token does not take this address; null when it does.
const char* objection_to(const ipaddr_token_data_c& data, uint32_t address)
{
    if (data.allows(option::contiguous_netmask) &&
        (address == 0 || address != ipv4_netmask(std::countl_one(address))))
        return "% netmask must be contiguous";

    if (data.allows(option::contiguous_hostmask)) {
        if (address == 0 || (address & (address + 1)) != 0)
            return "% hostmask must be contiguous";
    } else if (is_multicast(address)) {
        if (is_reserved_multicast(address) && !data.allows(option::multicast_rsvd))
            return "% Reserved multicast address not allowed";
        return needs(data, option::multicast, "% Multicast address not allowed");
    }

    if (address == loopback_address)
        return needs(data, option::loopback, "% Loopback address not allowed");
    if (address == 0 || address == UINT32_MAX)
        return needs(data, option::broadcast, "% Broadcast address not allowed");
    return needs(data, option::unicast, "% Unicast address not allowed");
}

const char* objection_to(const ipaddr_token_data_c& data, const ipv4_prefix_t& prefix)
{
    const uint32_t address = prefix.address.number();
    if (data.allows(option::netaddr) && (address & ~ipv4_netmask(prefix.length)) != 0)
        return "% Invalid prefix, host bits are set";
    if (is_multicast(address) && prefix.length >= 4) {
        if (is_reserved_multicast(address) && prefix.length >= 24 &&
            !data.allows(option::multicast_rsvd))
            return "% Reserved multicast prefix not allowed";
        return needs(data, option::multicast, "% Multicast prefix not allowed");
    }
    if (address == loopback_address)
        return needs(data, option::loopback, "% Loopback prefix not allowed");
    return needs(data, option::unicast, "% Unicast prefix not allowed");
}

/// A name gets through while help is collected, and no further: it gives no address to send.
int check_host_name(const word_match_t& match, const ipaddr_token_data_c& data)
{
    const char* const name = match.word.text;
    if (!data.anti_pattern.empty()) {
        const auto found = run_pattern(data.anti_pattern, name, "ipaddr_token", "anti-pattern");
        if (!found)
            return match.refuse(0);
        if (found->ends_at(match.text().size()))
            return match.refuse(found->reach(), forbidden_string_message, name, "string");
    }
    return match.ctx.help_mode ? 1 : match.refuse(0, "%% Failed to resolve hostname  '%s'", name);
}

} // namespace

int rigorous_check_ip(parse_context_c& ctx, const ipaddr_token_data_c& data, pnode_c& node,
                      lex_token_c& word, ipv4_address_t& address, parse_result_t& result)
{
    const word_match_t match{ctx, node, word, nullptr};
    if (uint32_t number = 0; !result.complete() && data.allow_uinteger &&
                             str_parse_ulong(word.view(), number).complete()) {
        address = ipv4_address_t::from_number(number);
        result = parse_result_t::complete_at(word.view().size());
    }

    if (result.invalid()) {
        if (data.allows(option::hostname) && ctx.resolve_names && ctx.interactive)
            return check_host_name(match, data);
        return match.refuse(result.stop, "%% Invalid ip address");
    }
    if (!match.can_take(result))
        return match.refuse(result.stop);
    if (const char* objection = result.complete() ? objection_to(data, address.number()) : nullptr)
        return match.refuse(0, "%s", objection);
    ctx.clear_error(word, 0);
    return 1;
}

int ipaddr_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                  tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<ipaddr_token_data_c>();
    ipv4_address_t address;
    parse_result_t result = str_parse_ip(word.view(), address);
    return rigorous_check_ip(ctx, data, node, word, address, result) &&
           match.accept(tlv_type::ipv4_address, address, data.allow_uinteger ? "" : word.view());
}

void ipaddr_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    const auto& address = static_cast<const ipaddr_token_data_c&>(*data);
    std::string name = "A.B.C.D";
    if (address.allows(option::hostname))
        name += " or Hostname";
    if (address.allow_uinteger)
        name += " or <0-4294967295>";
    add_placeholder(labels, address, name.c_str());
}

int ipprefix_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                    tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    ipv4_prefix_t prefix;
    const parse_result_t result = str_parse_ipprefix(word.view(), prefix);
    if (result.invalid())
        return match.refuse(result.stop);
    if (result.beginning())
        return ctx.last_word ? 1 : match.refuse(result.stop, "%% Incomplete ip prefix");
    if (const char* objection = objection_to(*node.data_as<ipaddr_token_data_c>(), prefix))
        return match.refuse(0, "%s", objection);
    return match.accept(tlv_type::ipv4_prefix, prefix);
}

int ipmaskorlen_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                       tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    ipv4_prefix_t prefix;
    if (match.can_take(str_parse_ipprefix(word.view(), prefix)))
        return match.accept(tlv_type::mask_or_length, prefix);

    const parse_result_t result = str_parse_ipmask(match.rest(), prefix);
    match.resume_after(result.stop);
    if (result.complete())
        return match.accept(tlv_type::mask_or_length, prefix);
    // The word being typed is then the mask, which is still this token's.
    if (result.beginning() && ctx.help_mode)
        return 1;
    return match.refuse(result.stop, "Invalid Mask");
}

void ipmaskorlen_token_handler_c::add_help(token_data_c* data, const char*,
                                           help_label_ptrs_c& labels)
{
    add_placeholder(labels, *data, "A.B.C.D a.b.c.d");
    add_placeholder(labels, *data, "A.B.C.D/LEN");
}
