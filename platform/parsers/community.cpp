#include "platform/parsers/addresses.h"
#include "platform/parsers/numbers.h"

#include <algorithm>

namespace {

parse_result_t parse_wildcard(std::string_view text, uint32_t& number)
{
    number = 0;
    if (!text.starts_with('*'))
        return parse_result_t::invalid_at(0);
    return text.size() == 1 ? parse_result_t::complete_at(1) : parse_result_t::invalid_at(1);
}

parse_result_t parse_dotted(std::string_view text, uint32_t& number)
{
    // Without its dot the text counts as a plain number only.
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return parse_result_t::invalid_at(0);
    uint32_t high = 0;
    uint32_t low = 0;
    if (const auto result = str_parse_ulong(text.substr(0, dot), high, UINT16_MAX);
        !result.complete())
        return parse_result_t::invalid_at(result.stop);
    const parse_result_t result = str_parse_ulong(text.substr(dot + 1), low, UINT16_MAX);
    number = high << 16 | low;
    return result.after(dot + 1);
}

parse_result_t parse_address(std::string_view text, uint32_t& number)
{
    ipv4_address_t address;
    const parse_result_t result = str_parse_ip(text, address);
    number = address.number();
    return result;
}

struct as_form_t {
    uint32_t kind;
    parse_result_t (*parse)(std::string_view, uint32_t&);
};

constexpr as_form_t as_forms[] = {
    {community_value_t::plain, str_parse_uint},
    {community_value_t::wildcard, parse_wildcard},
    {community_value_t::dotted, parse_dotted},
    {community_value_t::ipv4, parse_address},
};

/// Tries every allowed form. At most one is complete; several may be beginnings.
parse_result_t parse_as_part(std::string_view text, uint32_t allowed, bool ended,
                             community_value_t& community)
{
    size_t furthest = 0;
    for (const as_form_t& form : as_forms) {
        if (!(allowed & form.kind))
            continue;
        uint32_t number = 0;
        const parse_result_t result = form.parse(text, number);
        furthest = std::max(furthest, result.stop);
        if (result.complete()) {
            community.as_kind |= form.kind | (ended ? 0 : community_value_t::colon_follows);
            community.as_number = number;
        } else if (result.beginning() && !ended) {
            community.as_kind |= form.kind;
        }
    }
    if (community.as_kind == 0)
        return parse_result_t::invalid_at(furthest);
    return ended ? parse_result_t::complete_at(text.size())
                 : parse_result_t::beginning_at(text.size());
}

} // namespace

parse_result_t str_parse_community(std::string_view text, community_value_t& community)
{
    const community_value_t allowed = community;
    community = {};

    const size_t colon = text.find(':');
    const parse_result_t as_part =
        parse_as_part(text.substr(0, colon), allowed.as_kind | community_value_t::plain,
                      colon != std::string_view::npos, community);
    if (!as_part.complete())
        return as_part;

    const std::string_view value = text.substr(colon + 1);
    if (value.starts_with('*') && (allowed.value_kind & community_value_t::wildcard)) {
        community.value_kind = community_value_t::wildcard;
        return parse_wildcard(value, community.value).after(colon + 1);
    }
    if (!value.empty())
        community.value_kind = community_value_t::plain;
    return str_parse_uint(value, community.value).after(colon + 1);
}
