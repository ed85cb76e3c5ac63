#include "platform/parsers/addresses.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/numbers.h"

parse_result_t str_parse_ethernet(std::string_view text, mac_address_t& address)
{
    address = {};
    // The first separator decides the notation.
    const size_t lead = str_span(text, str_is_hex_digit);
    const bool octets = lead <= 2 && lead < text.size() && (text[lead] == ':' || text[lead] == '-');
    const char separator = octets ? text[lead] : '.';
    const size_t group_bytes = octets ? 1 : 2;

    size_t at = 0;
    for (size_t filled = 0; filled < sizeof address.bytes; filled += group_bytes) {
        if (filled > 0 && at < text.size()) {
            if (text[at] != separator)
                return parse_result_t::invalid_at(at);
            ++at;
        }
        if (at == text.size())
            return parse_result_t::beginning_at(at);
        const size_t digits = str_span(text.substr(at, 2 * group_bytes), str_is_hex_digit);
        if (digits == 0)
            return parse_result_t::invalid_at(at);

        uint32_t group = 0;
        str_parse_hex(text.substr(at, digits), group);
        for (size_t i = group_bytes; i-- > 0; group >>= 8)
            address.bytes[filled + i] = static_cast<uint8_t>(group);
        at += digits;
    }
    return at == text.size() ? parse_result_t::complete_at(at) : parse_result_t::invalid_at(at);
}

mac_notation_t str_get_mac_type(std::string_view prefix)
{
    const size_t lead = str_span(prefix, str_is_hex_digit);
    switch (lead < prefix.size() ? prefix[lead] : '\0') {
    case ':':
        return mac_notation_t::colons;
    case '-':
        return mac_notation_t::dashes;
    case '.':
        return lead == 4 ? mac_notation_t::full_dotted : mac_notation_t::short_dotted;
    default:
        if (lead > 2)
            return mac_notation_t::full_dotted;
        return lead == 2 ? mac_notation_t::any_full : mac_notation_t::any;
    }
}
