#include "cli_private/common/host_util.h"
#include "cli_private/tokens/addresses/ip_handlers.h"
#include "cli_private/tokens/addresses/user_part.h"
#include "platform/parsers/addresses.h"

namespace {

namespace option = address_option;

bool is_multicast(const ipv6_address_t& address)
{
    return address.bytes[0] == 0xff;
}

bool check_class(const word_match_t& match, const ipaddr_token_data_c& data,
                 const ipv6_address_t& address)
{
    if (is_multicast(address))
        return data.allows(option::multicast) ||
               match.refuse(0, "%% Multicast IPv6 address not allowed");
    return data.allows(option::unicast) || match.refuse(0, "%% Unicast IPv6 address not allowed");
}

bool allows_names(const ipaddr_token_data_c& data)
{
    return data.allows(option::hostname | option::user_hostname);
}

int match_host_name(const word_match_t& match, size_t start)
{
    if (match.ctx.help_mode)
        return 1;
    const char* const name = match.word.text + start;
    ipv6_address_t address;
    if (!clip_resolve_hostname6(name, address.bytes))
        return match.refuse(start, "%% Failed to resolve hostname  '%s'", name);
    return start > 0 ? match.accept_text(match.text())
                     : match.accept(tlv_type::ipv6_address, address, match.text());
}

} // namespace

const char* clip_ipv6_to_string(const ipv6_address_t& address, fixed_string_c& out)
{
    std::string text;
    append_ipv6_text(text, address);
    out = text;
    return out.c_str();
}

const char* clip_ipv6_prefix_to_string(const ipv6_prefix_t& prefix, fixed_string_c& out)
{
    out.format("%s/%d", clip_ipv6_to_string(prefix.address, out), prefix.length);
    return out.c_str();
}

int ipv6_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<ipaddr_token_data_c>();
    const std::optional<size_t> start =
        data.allows(option::user_hostname) ? skip_user_part(match) : std::optional<size_t>(0);
    if (!start)
        return 0;

    ipv6_address_t address;
    const parse_result_t result = str_parse_ipv6(word.view().substr(*start), address).after(*start);
    if (result.complete()) {
        if (!check_class(match, data, address))
            return 0;
        // The TLV renders the address's shortest text when somebody asks for it.
        return *start > 0 ? match.accept_text(word.view())
                          : match.accept(tlv_type::ipv6_address, address);
    }
    if (match.can_take(result))
        return 1;
    if (allows_names(data) && ctx.resolve_names && ctx.interactive)
        return match_host_name(match, *start);
    return result.invalid() ? match.refuse(result.stop)
                            : match.refuse(result.stop, "%% Incomplete IPv6 address");
}

void ipv6_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    const bool names = allows_names(static_cast<const ipaddr_token_data_c&>(*data));
    add_placeholder(labels, *data, names ? "A:B::C:D or Hostname" : "A:B::C:D");
}

int ipv6_prefix_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                       tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<ipaddr_token_data_c>();
    ipv6_prefix_t prefix;
    const parse_result_t result = str_parse_ipv6_prefix(word.view(), prefix);
    if (result.invalid())
        return match.refuse(result.stop);
    if (result.beginning())
        return ctx.last_word ? 1 : match.refuse(result.stop, "%% Incomplete IPv6 prefix");

    if (!check_class(match, data, prefix.address))
        return 0;
    constexpr uint8_t link_local_scope = 2;
    if (is_multicast(prefix.address) && prefix.address.bytes[1] == link_local_scope &&
        !data.allows(option::multicast_rsvd))
        return match.refuse(0, "%% Reserved multicast prefix not allowed");
    return match.accept(tlv_type::ipv6_prefix, prefix);
}
