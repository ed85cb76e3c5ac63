#include "cli_private/tokens/addresses/ip_handlers.h"
#include "cli_private/tokens/addresses/user_part.h"
#include "platform/parsers/addresses.h"
#include "platform/parsers/user_at_host.h"

namespace {

int accept_host(const word_match_t& match, uint32_t kind, std::string_view data)
{
    if (data.size() > host_value_t::max_text)
        return match.refuse(host_value_t::max_text);
    host_value_t host{.kind = kind};
    data.copy(host.data, data.size());
    return match.accept(tlv_type::name_or_address, host);
}

} // namespace

int nameorip_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                    tlv_c* tlv)
{
    if (!node.data)
        return 0;
    const word_match_t match{ctx, node, word, tlv};
    const auto& data = *node.data_as<nameorip_token_data_c>();
    const std::string_view text = word.view();

    if (ipv6_address_t address; data.allow_ipv6 && match.can_take(str_parse_ipv6(text, address)))
        return accept_host(match, host_value_t::kind_ipv6, text);

    ipv4_address_t address;
    if (parse_result_t result = str_parse_ip(text, address); result.complete())
        return rigorous_check_ip(ctx, data, node, word, address, result) &&
               accept_host(match, host_value_t::kind_ipv4, bytes_of(address));

    // The beginning of an IPv4 address is that of a name as well.
    const parse_result_t name = str_parse_hostname(text);
    return match.can_take(name) ? accept_host(match, host_value_t::kind_name, text)
                                : match.refuse(name.stop);
}

void nameorip_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    add_placeholder(labels, *data, "A.B.C.D|A:B::C:D|WORD");
}

int user_at_host_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                        tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    const std::optional<size_t> start = skip_user_part(match);
    if (!start)
        return 0;
    const std::string_view host = word.view().substr(*start);
    if (ipv4_address_t address;
        str_parse_ip(host, address).complete() || match.can_take(str_parse_hostname(host)))
        return match.accept_text(word.view());
    return match.refuse(*start);
}

void user_at_host_token_handler_c::add_help(token_data_c*, const char* prefix,
                                            help_label_ptrs_c& labels)
{
    user_at_host_c::get_help(prefix, labels);
}
