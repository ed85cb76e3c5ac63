// The parsers of integer, hexadecimal and unsigned ranges and lists.
#pragma once

#include "cli_private/tokens/ranges/range_parser.h"

#include <limits>

/// The values that a token accepts; by default all.
template <typename number_t>
struct range_bounds_t {
    number_t minimum = std::numeric_limits<number_t>::min();
    number_t maximum = std::numeric_limits<number_t>::max();

    bool holds(number_t value) const { return minimum <= value && value <= maximum; }
};

/// What the three have in common: all but the reading of one value.
template <typename number_t, typename list_t>
class number_range_parser_c : public tirel_range_parser_c {
public:
    void init_state(const char* text, bool check) override;

    /// The entry read last.
    number_t low() const { return m_low; }
    number_t high() const { return m_high; }
    /// The entries of a list, as they were typed.
    list_t& record() { return m_record; }

protected:
    enum class read_t { value, end, invalid, out_of_bounds };

    number_range_parser_c(range_bounds_t<number_t> bounds, bool swap_reversed);

    /// Reads a value into `m_value`.
    virtual read_t get_value(const char** pos) = 0;
    /// Ends `get_value` at a token that is no value.
    read_t stop_at_token(const char** pos) const;
    /// Ends `get_value` with the value of the token.
    read_t take_value(number_t value, const char** pos);

    int get_range_low(parse_context_c& ctx, const char** pos) override;
    int get_range_high(parse_context_c& ctx, const char** pos) override;
    bool bounds_check() const override { return !m_check || m_bounds.holds(m_value); }
    void identical_low_high_entry() override { m_high = m_low; }
    void add_range_entry() override;

    const range_bounds_t<number_t> m_bounds;

private:
    int read_end(range_state_t expected, range_state_t reached, const char** pos);

    const bool m_swap_reversed;
    number_t m_value = 0;
    number_t m_low = 0;
    number_t m_high = 0;
    list_t m_record{};
};

/// Signed decimals, held to their bounds even without the check.
class integer_range_parser_c : public number_range_parser_c<int32_t, qel_int_multi_range_> {
public:
    /// A reversed pair is turned round, or with `keep_order` refused.
    explicit integer_range_parser_c(range_bounds_t<int32_t> bounds = {}, bool keep_order = false)
        : number_range_parser_c(bounds, !keep_order)
    {
    }

private:
    read_t get_value(const char** pos) override;
};

/// A reversed pair is refused.
class hex_range_parser_c : public number_range_parser_c<uint32_t, qel_hex_multi_range_> {
public:
    /// With `optional_prefix` a value may leave out its "0x".
    explicit hex_range_parser_c(range_bounds_t<uint32_t> bounds = {}, bool optional_prefix = false);

private:
    read_t get_value(const char** pos) override;

    const bool m_optional_prefix;
};

class uinteger_range_parser_c : public hex_range_parser_c {
public:
    explicit uinteger_range_parser_c(range_bounds_t<uint32_t> bounds = {})
        : hex_range_parser_c(bounds)
    {
    }

private:
    read_t get_value(const char** pos) override;
};
