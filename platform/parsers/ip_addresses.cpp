#include "platform/parsers/addresses.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/numbers.h"

#include <algorithm>
#include <bit>

namespace {

constexpr auto npos = std::string_view::npos;

/// ADDRESS/LENGTH, with a length of at most the address's number of bits.
template <typename prefix_t, typename parser_t>
parse_result_t parse_prefix(std::string_view text, prefix_t& prefix, parser_t parse_address)
{
    prefix.length = 0;
    const size_t slash = text.find('/');
    const parse_result_t address = parse_address(text.substr(0, slash), prefix.address);
    if (slash == npos)
        return address.invalid() ? address : parse_result_t::beginning_at(text.size());
    if (!address.complete())
        return parse_result_t::invalid_at(address.stop);

    uint32_t length = 0;
    const parse_result_t result =
        str_parse_ulong(text.substr(slash + 1), length, 8 * sizeof prefix.address);
    prefix.length = static_cast<decltype(prefix.length)>(length);
    return result.after(slash + 1);
}

/// Reads the groups of an IPv6 address from the left and opens the "::" at the end.
class ipv6_scanner_c {
public:
    explicit ipv6_scanner_c(std::string_view text) : m_text(text) {}

    parse_result_t scan()
    {
        if (m_text.empty() || m_text == ":")
            return parse_result_t::beginning_at(m_text.size());
        if (m_text[0] == ':' && m_text[1] != ':')
            return parse_result_t::invalid_at(1);
        if (m_text[0] != ':' && !read_group())
            return m_end;
        while (m_at < m_text.size())
            if (!read_separator() || !read_group())
                return m_end;
        return at_end();
    }

    ipv6_address_t address() const
    {
        ipv6_address_t address;
        const size_t head = std::min(m_gap, m_size);
        std::copy_n(m_bytes, head, address.bytes);
        std::copy_backward(m_bytes + head, m_bytes + m_size, std::end(address.bytes));
        return address;
    }

private:
    /// The bytes that can still be written out: "::" stands for one group at least.
    size_t room() const { return sizeof m_bytes - m_size - (m_gap == npos ? 0 : 2); }

    parse_result_t at_end() const
    {
        return m_gap != npos || room() == 0 ? parse_result_t::complete_at(m_text.size())
                                            : parse_result_t::beginning_at(m_text.size());
    }

    bool end_with(parse_result_t result)
    {
        m_end = result;
        return false;
    }

    bool read_separator()
    {
        if (m_text[m_at] != ':' || room() == 0)
            return end_with(parse_result_t::invalid_at(m_at));
        if (++m_at == m_text.size())
            return end_with(parse_result_t::beginning_at(m_at));
        if (m_text[m_at] != ':')
            return true;
        if (m_gap != npos)
            return end_with(parse_result_t::invalid_at(m_at));
        m_gap = m_size;
        return ++m_at < m_text.size() || end_with(at_end());
    }

    bool read_group()
    {
        const std::string_view rest = m_text.substr(m_at);
        const size_t digits = str_span(rest, str_is_hex_digit);
        if (digits == 0 || room() == 0)
            return end_with(parse_result_t::invalid_at(m_at));
        if (digits > 4)
            return end_with(parse_result_t::invalid_at(m_at + 4));
        if (rest.substr(digits).starts_with('.'))
            return end_with(read_ipv4_tail(digits));

        uint32_t group = 0;
        str_parse_hex(rest.substr(0, digits), group);
        m_bytes[m_size++] = static_cast<uint8_t>(group >> 8);
        m_bytes[m_size++] = static_cast<uint8_t>(group);
        m_at += digits;
        return true;
    }

    parse_result_t read_ipv4_tail(size_t first_dot)
    {
        ipv4_address_t tail;
        if (m_gap == npos ? room() != sizeof tail : room() < sizeof tail)
            return parse_result_t::invalid_at(m_at + first_dot);
        const parse_result_t result = str_parse_ip(m_text.substr(m_at), tail);
        for (const uint8_t byte : tail.bytes)
            m_bytes[m_size++] = byte;
        return result.after(m_at);
    }

    std::string_view m_text;
    size_t m_at = 0;
    uint8_t m_bytes[16]{};
    size_t m_size = 0;
    size_t m_gap = npos; ///< the number of bytes before the "::"
    parse_result_t m_end{};
};

} // namespace

parse_result_t str_parse_ip(std::string_view text, ipv4_address_t& address)
{
    address = {};
    size_t octet = 0;
    bool has_digit = false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '.' && has_digit && octet < 3) {
            ++octet;
            has_digit = false;
            continue;
        }
        const int number = address.bytes[octet] * 10 + (text[at] - '0');
        if (!is_digit(text[at]) || number > UINT8_MAX)
            return parse_result_t::invalid_at(at);
        address.bytes[octet] = static_cast<uint8_t>(number);
        has_digit = true;
    }
    return octet == 3 && has_digit ? parse_result_t::complete_at(text.size())
                                   : parse_result_t::beginning_at(text.size());
}

parse_result_t str_parse_ipprefix(std::string_view text, ipv4_prefix_t& prefix)
{
    return parse_prefix(text, prefix, str_parse_ip);
}

parse_result_t str_parse_ipmask(std::string_view line, ipv4_prefix_t& prefix)
{
    // A word that a blank has ended can't be finished any more.
    const auto parse_word = [line](size_t start, ipv4_address_t& address) {
        const parse_result_t result =
            str_parse_ip(str_first_word(line.substr(start)), address).after(start);
        return result.beginning() && result.stop < line.size()
                   ? parse_result_t::invalid_at(result.stop)
                   : result;
    };

    prefix.length = 0;
    const parse_result_t address = parse_word(0, prefix.address);
    if (!address.complete())
        return address;

    const size_t mask_start = address.stop + str_span(line.substr(address.stop), is_space);
    ipv4_address_t mask;
    const parse_result_t result = parse_word(mask_start, mask);
    if (!result.complete())
        return result;
    prefix.length = static_cast<uint32_t>(std::countl_one(mask.number()));
    return mask.number() == ipv4_netmask(prefix.length) ? result
                                                        : parse_result_t::invalid_at(mask_start);
}

parse_result_t str_parse_ipv6(std::string_view text, ipv6_address_t& address)
{
    ipv6_scanner_c scanner(text);
    const parse_result_t result = scanner.scan();
    address = scanner.address();
    return result;
}

parse_result_t str_parse_ipv6_prefix(std::string_view text, ipv6_prefix_t& prefix)
{
    return parse_prefix(text, prefix, str_parse_ipv6);
}

parse_result_t str_parse_hostname(std::string_view text)
{
    constexpr size_t max_label = 63;
    size_t label = 0;
    bool numeric = true;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const bool fits = c == '.' ? label > 0 && text[at - 1] != '-'
                                   : label < max_label && (is_letter(c) || is_digit(c) ||
                                                           c == '_' || (c == '-' && label > 0));
        if (!fits || at == host_value_t::max_text)
            return parse_result_t::invalid_at(at);
        label = c == '.' ? 0 : label + 1;
        numeric = numeric && (c == '.' || is_digit(c));
    }
    return numeric || label == 0 || text.back() == '-' ? parse_result_t::beginning_at(text.size())
                                                       : parse_result_t::complete_at(text.size());
}
