/*
 * Reads the ends of signed, hexadecimal and unsigned ranges on top of tirel_range_parser_c. Both
 * ends take one path: the state is checked, the virtual get_value reads a token and classes it,
 * and the outcome becomes a status, with the state moved on after a value. The low end must come
 * first, since the high end is compared with it and a reversed pair is swapped or refused. Entries
 * gather in a record, which init_state empties for the next text.
 */
#include "cli_private/tokens/ranges/number_range_parsers.h"

#include "cli_private/grammar/parse_context.h"
#include "platform/log/debug.h"
#include "platform/values/ranges.h"
#include "platform/values/text.h"

#include <utility>

namespace {

constexpr char number_separators[] = " \t,-";
constexpr std::string_view hex_prefix = "0x";

} // namespace

template <typename number_t, typename list_t>
number_range_parser_c<number_t, list_t>::number_range_parser_c(range_bounds_t<number_t> bounds,
                                                               bool swap_reversed)
    : tirel_range_parser_c(number_separators), m_bounds(bounds), m_swap_reversed(swap_reversed)
{
}

template <typename number_t, typename list_t>
void number_range_parser_c<number_t, list_t>::init_state(const char* text, bool check)
{
    tirel_range_parser_c::init_state(text, check);
    m_low = m_high = 0;
    if (m_record.count != 0)
        m_record = {};
}

// Tells the end of the text from a token of the wrong kind, and points at the start of the token
// in both cases.
template <typename number_t, typename list_t>
auto number_range_parser_c<number_t, list_t>::stop_at_token(const char** pos) const -> read_t
{
    *pos = m_token.position;
    return m_token.kind == lex_kind::end ? read_t::end : read_t::invalid;
}

template <typename number_t, typename list_t>
auto number_range_parser_c<number_t, list_t>::take_value(number_t value, const char** pos) -> read_t
{
    CLI_TRACE(trace_bit::parsing, "Got value %d %s", static_cast<int>(value), m_token.text);
    m_value = value;
    *pos = token_end();
    return read_t::value;
}

// Reads one end of an entry. Gives 0 also when the text has ended.
template <typename number_t, typename list_t>
int number_range_parser_c<number_t, list_t>::read_end(range_state_t expected, range_state_t reached,
                                                      const char** pos)
{
    m_value = 0;
    if (m_state != expected)
        return fail(range_result_t::refused);
    switch (get_value(pos)) {
    case read_t::invalid:
        return fail(range_result_t::refused);
    case read_t::out_of_bounds:
        return fail(range_result_t::out_of_bounds);
    case read_t::end:
        // The end of the text is no failure: the state stays at `expected` and m_value at 0, and
        // only m_result tells this from a typed 0.
        m_result = range_result_t::end_of_text;
        return 0;
    case read_t::value:
        break;
    }
    m_state = reached;
    return bounds_check() ? 0 : fail(range_result_t::refused);
}

template <typename number_t, typename list_t>
int number_range_parser_c<number_t, list_t>::get_range_low(parse_context_c&, const char** pos)
{
    const int status = read_end(range_state_t::reading_low, range_state_t::low_read, pos);
    // Both ends get the value, so "7" alone already stands as 7-7.
    m_low = m_high = status == 0 ? m_value : 0;
    return status;
}

template <typename number_t, typename list_t>
int number_range_parser_c<number_t, list_t>::get_range_high(parse_context_c& ctx, const char** pos)
{
    if (const int status = read_end(range_state_t::dash_read, range_state_t::high_read, pos))
        return status;
    if (m_result == range_result_t::end_of_text) {
        // After "5-" the high end keeps the 5 of the low one, and the match ends where the text
        // does.
        ctx.match_end = m_token.position;
        return 0;
    }
    m_high = m_value;
    if (m_high >= m_low)
        return 0;
    CLI_TRACE(trace_bit::parsing, "reversed pair is %s", m_swap_reversed ? "swapped" : "refused");
    if (!m_swap_reversed)
        return fail(range_result_t::refused);
    // A typed 9-3 is kept as 3-9.
    std::swap(m_low, m_high);
    return 0;
}

template <typename number_t, typename list_t>
void number_range_parser_c<number_t, list_t>::add_range_entry()
{
    if (append_pair(m_record, m_low, m_high))
        ++m_count;
}

// The member templates are defined in this source file, so a new pair of types needs its own
// instantiation here.
template class number_range_parser_c<int32_t, qel_int_multi_range_>;
template class number_range_parser_c<uint32_t, qel_hex_multi_range_>;

auto integer_range_parser_c::get_value(const char** pos) -> read_t
{
    const bool negative = read_token() == '-';
    if (negative)
        read_token();
    if (m_token.kind != lex_kind::integer) {
        // Called even after a minus, because it also sets `pos`. A lone "-" is then invalid rather
        // than the end of the text.
        const read_t stop = stop_at_token(pos);
        return negative ? read_t::invalid : stop;
    }
    // Reading the magnitude in 64 bits lets -2147483648 through, whose digits alone exceed the
    // signed 32-bit maximum, and makes the negation unable to overflow.
    const auto magnitude = text_to_number<int64_t>(m_token.view());
    if (!magnitude)
        return read_t::out_of_bounds;
    const int64_t value = negative ? -*magnitude : *magnitude;
    if (value < m_bounds.minimum || value > m_bounds.maximum)
        return read_t::out_of_bounds;
    return take_value(static_cast<int32_t>(value), pos);
}

hex_range_parser_c::hex_range_parser_c(range_bounds_t<uint32_t> bounds, bool optional_prefix)
    : number_range_parser_c(bounds, false), m_optional_prefix(optional_prefix)
{
    // Else "a1" would be two words, and "a-f" one.
    m_lexer.whole_words = optional_prefix;
}

auto hex_range_parser_c::get_value(const char** pos) -> read_t
{
    const int kind = read_token();
    if (kind != lex_kind::integer && kind != lex_kind::word)
        return stop_at_token(pos);
    std::string_view digits = m_token.view();
    // Only a lower-case "0x" counts as the prefix. The digits are hexadecimal with or without it:
    // "0x10" gives 16, and so does "10" where the prefix is optional.
    if (digits.starts_with(hex_prefix)) {
        digits.remove_prefix(hex_prefix.size());
    } else if (!m_optional_prefix) {
        *pos = token_end();
        return read_t::invalid;
    }
    const auto value = text_to_number<uint32_t>(digits, 16);
    return value ? take_value(*value, pos) : stop_at_token(pos);
}

// Needs an integer token, so a leading minus is refused, and the prefix rule of the parent class
// plays no part.
auto uinteger_range_parser_c::get_value(const char** pos) -> read_t
{
    if (read_token() != lex_kind::integer)
        return stop_at_token(pos);
    const auto value = text_to_number<uint32_t>(m_token.view());
    // A number such as 4294967296 does not fit 32 bits and is reported as invalid at its start,
    // not as out of bounds.
    return value ? take_value(*value, pos) : stop_at_token(pos);
}
