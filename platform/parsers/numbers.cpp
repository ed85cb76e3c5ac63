#include "platform/parsers/numbers.h"

#include "platform/parsers/language_text.h"

#include <limits>

namespace {

template <unsigned base>
parse_result_t parse_digits(std::string_view text, uint64_t max, uint64_t& value)
{
    value = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto digit = static_cast<unsigned>(str_hex_digit(text[at]));
        if (digit >= base || digit > max || value > (max - digit) / base)
            return parse_result_t::invalid_at(at);
        value = value * base + digit;
    }
    return text.empty() ? parse_result_t::beginning_at(0)
                        : parse_result_t::complete_at(text.size());
}

template <typename number_t>
parse_result_t parse_signed(std::string_view text, number_t& value)
{
    const size_t sign = text.starts_with('-') ? 1 : 0;
    const uint64_t max = uint64_t{std::numeric_limits<number_t>::max()} + sign;
    uint64_t magnitude = 0;
    const parse_result_t result = parse_digits<10>(text.substr(sign), max, magnitude);
    value = static_cast<number_t>(sign ? 0 - magnitude : magnitude);
    return result.after(sign);
}

} // namespace

parse_result_t str_parse_int(std::string_view text, int32_t& value)
{
    return parse_signed(text, value);
}

parse_result_t str_parse_longlong(std::string_view text, int64_t& value)
{
    return parse_signed(text, value);
}

parse_result_t str_parse_uint(std::string_view text, uint32_t& value)
{
    return str_parse_ulong(text, value);
}

parse_result_t str_parse_ulong(std::string_view text, uint32_t& value, uint32_t max)
{
    uint64_t number = 0;
    const parse_result_t result = parse_digits<10>(text, max, number);
    value = static_cast<uint32_t>(number);
    return result;
}

parse_result_t str_parse_hex(std::string_view text, uint32_t& value)
{
    const size_t prefix = cli_strnstr("0x", text) ? 2 : 0;
    uint64_t number = 0;
    const parse_result_t result = parse_digits<16>(text.substr(prefix), UINT32_MAX, number);
    value = static_cast<uint32_t>(number);
    return result.after(prefix);
}
