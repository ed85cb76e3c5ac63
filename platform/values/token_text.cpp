/*
 * Turns the raw value of a TLV into command text, with one function for each value layout. Most
 * functions go through text_of, which views the value as a record and passes it to a small
 * renderer, or gives the empty text when there is no such record. Values made of a count and
 * elements go through counted_elements instead, which limits the count to the bytes present.
 * Nothing is kept between calls, and the TLV is only read.
 */
#include "platform/values/token_text.h"

#include "platform/values/address_values.h"
#include "platform/values/location_text.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"
#include "platform/values/token_values.h"

#include <cmath>

namespace {

using bytes_t = std::span<const uint8_t>;

// The renderer runs only on a record that as() could give, so the lambdas below need no null check
// of their own.
template <typename record_t, typename render_t>
std::string text_of(const tlv_c& tlv, render_t render)
{
    const record_t* record = tlv.as<record_t>();
    return record ? render(*record) : std::string();
}

/// The elements behind a leading count, as many as the value really holds.
template <typename element_t>
std::span<const element_t> counted_elements(const tlv_c& tlv)
{
    const uint32_t* count = tlv.as<uint32_t>();
    if (!count)
        return {};
    // The subtraction can't wrap as long as as() refuses a value shorter than the count. With
    // 8-byte elements, a 20-byte value that claims 10 of them has room for (20 - 4) / 8 = 2, and
    // the span gets 2. It points into the TLV and must not outlive it.
    const size_t room = (tlv.length() - sizeof *count) / sizeof(element_t);
    return {reinterpret_cast<const element_t*>(count + 1), std::min<size_t>(*count, room)};
}

/// Hexadecimal digits, with the separator after every `group` bytes.
std::string grouped_hex(bytes_t bytes, size_t group, const char* separator)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The separator goes before a group, never after the last one: 00 1b 54 in groups of two
        // gives "001b.54".
        if (i > 0 && i % group == 0)
            text += separator;
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
    return text;
}

// The high and low 16 bits in decimal: 65546 is 1 * 65536 + 10 and gives "1.10".
std::string dotted_pair(uint32_t number)
{
    return text_format("%u.%u", number >> 16, number & 0xffff);
}

std::string ipv4_text(const ipv4_address_t& address)
{
    std::string text;
    append_ipv4_text(text, address);
    return text;
}

std::string ipv6_text(const ipv6_address_t& address)
{
    std::string text;
    append_ipv6_text(text, address);
    return text;
}

std::string entity_title_text(const system_id_value_t& id)
{
    // The lower bound of one keeps first(1) and subspan(1) valid for a count of zero, and the
    // upper bound keeps a large count inside the array. The first byte stands alone and the others
    // go in pairs: 49 00 01 gives "49.0001".
    const bytes_t title(id.bytes, std::clamp<size_t>(id.count, 1, sizeof id.bytes));
    return grouped_hex(title.first(1), 1, "") + '.' + grouped_hex(title.subspan(1), 2, ".");
}

} // namespace

std::string hex_text(const tlv_c& tlv)
{
    return text_of<uint32_t>(tlv, [](uint32_t number) { return text_format("0x%x", number); });
}

std::string time_text(const tlv_c& tlv)
{
    // Hours don't wrap into days: 90061 seconds give "25:01:01".
    return text_of<uint32_t>(tlv, [](uint32_t seconds) {
        return text_format("%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    });
}

std::string float_text(const tlv_c& tlv)
{
    return text_of<float_value_t>(tlv, [](const float_value_t& number) {
        // The whole part of -0.5 has lost its sign.
        std::string text = number.whole == 0 && std::signbit(number.value) ? "-" : "";
        text += std::to_string(number.whole);
        // The fraction is padded with zeros on the left, or 2.005 would lose its place value:
        // fraction 5 with three decimals gives ".005". The cap bounds the padding when the stored
        // number of decimals is huge.
        if (number.decimals > 0)
            text += text_format(".%0*d", std::min(number.decimals, 64), number.fraction);
        return text;
    });
}

std::string asn_text(const tlv_c& tlv)
{
    // The length alone tells the two layouts apart: exactly four bytes are read as the lone
    // number, never as a count. That number has no flag for its notation, so one above 65535 is
    // written dotted, while list entries follow their own flag.
    if (tlv.length() == sizeof(uint32_t)) {
        const uint32_t command = *tlv.as<uint32_t>();
        return command > UINT16_MAX ? dotted_pair(command) : std::to_string(command);
    }
    std::string text;
    for (const asn_entry_t& entry : counted_elements<asn_entry_t>(tlv)) {
        if (!text.empty())
            text += ' ';
        text += entry.dotted ? dotted_pair(entry.value) : std::to_string(entry.value);
    }
    return text;
}

// The count leaves out the padding behind the octets, so the padding is not printed.
std::string octets_text(const tlv_c& tlv)
{
    return grouped_hex(counted_elements<uint8_t>(tlv), 1, ":");
}

std::string password_text(const tlv_c& tlv)
{
    return text_of<password_value_t>(tlv, [](const password_value_t& password) {
        return (std::to_string(password.type) + ' ').append(get_text_field(password.text));
    });
}

std::string uri_text(const tlv_c& tlv)
{
    return text_of<uri_info_t>(tlv, uri_to_string);
}

std::string ipv4_address_text(const tlv_c& tlv)
{
    return text_of<ipv4_address_t>(tlv, ipv4_text);
}

// Also used for mask_or_length, so a mask comes out as a prefix length.
std::string ipv4_prefix_text(const tlv_c& tlv)
{
    return text_of<ipv4_prefix_t>(tlv, [](const ipv4_prefix_t& prefix) {
        return ipv4_text(prefix.address) + '/' + std::to_string(prefix.length);
    });
}

std::string ipv6_address_text(const tlv_c& tlv)
{
    return text_of<ipv6_address_t>(tlv, ipv6_text);
}

std::string ipv6_prefix_text(const tlv_c& tlv)
{
    return text_of<ipv6_prefix_t>(tlv, [](const ipv6_prefix_t& prefix) {
        return ipv6_text(prefix.address) + '/' + std::to_string(prefix.length);
    });
}

std::string host_text(const tlv_c& tlv)
{
    return text_of<host_value_t>(tlv, [](const host_value_t& host) {
        // Every kind but IPv4 is written as the text held in data. For IPv4 the same field holds
        // raw address bytes, which are copied out rather than viewed through a cast.
        if (host.kind != host_value_t::kind_ipv4)
            return std::string(get_text_field(host.data));
        ipv4_address_t address;
        std::memcpy(address.bytes, host.data, sizeof address.bytes);
        return ipv4_text(address);
    });
}

std::string mac_address_text(const tlv_c& tlv)
{
    return text_of<mac_address_t>(tlv, [](auto& mac) { return grouped_hex(mac.bytes, 2, "."); });
}

// Padded to six digits: 0x10203 gives "0x010203".
std::string fcid_text(const tlv_c& tlv)
{
    return text_of<fcid_value_t>(tlv, [](auto& id) { return text_format("0x%06x", id.number()); });
}

std::string wwn_text(const tlv_c& tlv)
{
    return text_of<storage_id_value_t>(tlv, [](auto& id) { return grouped_hex(id.bytes, 1, ":"); });
}

std::string lun_text(const tlv_c& tlv)
{
    return text_of<storage_id_value_t>(
        tlv, [](auto& id) { return "0x" + grouped_hex(id.bytes, 2, ":"); });
}

// Four types share this record, and the TLV's type decides how much of it is written: sid has the
// system part alone, nid adds one byte after a dot, lid adds another after a dash, and net is
// written as a whole title.
std::string system_id_text(const tlv_c& tlv)
{
    return text_of<system_id_value_t>(tlv, [&](const system_id_value_t& id) {
        constexpr size_t id_size = system_id_value_t::id_size;
        if (tlv.type == tlv_type::net)
            return entity_title_text(id);
        // Only a lid can have wildcards, for the bytes that its count doesn't reach. With a count
        // of id_size both are wild and the text ends in ".*-*"; with one more, only the last is.
        const auto link_byte = [&](size_t at) {
            const bool wild = tlv.type == tlv_type::lid && id.count <= at;
            return wild ? "*" : grouped_hex({id.bytes + at, 1}, 1, "");
        };
        // A name replaces just the system part; the link bytes still follow it.
        std::string text = id.name[0] ? std::string(get_text_field(id.name))
                                      : grouped_hex({id.bytes, id_size}, 2, ".");
        if (tlv.type != tlv_type::sid)
            text += '.' + link_byte(id_size);
        if (tlv.type == tlv_type::lid)
            text += '-' + link_byte(id_size + 1);
        return text;
    });
}

std::string community_text(const tlv_c& tlv)
{
    return text_of<community_value_t>(tlv, [](const community_value_t& community) {
        // Each half has its own kind, so notations can be mixed: a dotted 65546 before a wildcard
        // gives "1.10:*".
        const auto part = [](uint32_t kind, uint32_t number) -> std::string {
            switch (kind) {
            case community_value_t::wildcard:
                return "*";
            case community_value_t::dotted:
                return dotted_pair(number);
            case community_value_t::ipv4:
                return ipv4_text(ipv4_address_t::from_number(number));
            default:
                return std::to_string(number);
            }
        };
        return part(community.as_kind, community.as_number) + ':' +
               part(community.value_kind, community.value);
    });
}
