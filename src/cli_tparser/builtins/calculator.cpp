/*
 * Evaluates an expression by recursive descent while it reads the text once from left to right.
 * Sums call products, products call factors, and a factor is a signed number or a parenthesis that
 * starts again at the sum. All of them consume the same remaining text, and the first error stops
 * further matching, so the calls unwind by themselves.
 */
#include "cli_tparser/builtins/calculator.h"

#include "platform/values/text.h"

namespace {

constexpr char malformed[] = "invalid expression";

/// Works without a sign, where wrapping around is defined.
class calculator_c {
public:
    explicit calculator_c(std::string_view text) : m_rest(text) {}

    calculation_t run()
    {
        const uint32_t value = sum();
        // Text left over is an error: in "1 2" the sum ends after 1. The value means nothing once
        // an error is set.
        if (!text_trim(m_rest).empty())
            fail(malformed);
        return {static_cast<int32_t>(value), m_error};
    }

private:
    // Bounds the recursion: 200 nested parentheses are accepted, the 201st fails.
    static constexpr int max_depth = 200;

    // Matches nothing after an error, which ends every loop that waits for an operator.
    bool take(char symbol)
    {
        m_rest = text_trim(m_rest);
        const bool found = !m_error && m_rest.starts_with(symbol);
        m_rest.remove_prefix(found);
        return found;
    }

    uint32_t fail(const char* why)
    {
        m_error = m_error ? m_error : why;
        return 0;
    }

    uint32_t sum()
    {
        for (uint32_t value = product();;) {
            if (take('+'))
                value += product();
            else if (take('-'))
                value -= product();
            else
                return value;
        }
    }

    uint32_t product()
    {
        for (uint32_t value = factor();;) {
            if (take('*'))
                value *= factor();
            else if (take('/'))
                value = quotient(value, factor());
            else
                return value;
        }
    }

    uint32_t quotient(uint32_t dividend, uint32_t divisor)
    {
        if (divisor == 0)
            return fail("division by zero");
        // Signed, so that -7 / 2 gives -3; in 64 bits, because -2147483648 / -1 does not fit 32.
        // Its result 2147483648 wraps back to -2147483648.
        return static_cast<uint32_t>(int64_t{static_cast<int32_t>(dividend)} /
                                     static_cast<int32_t>(divisor));
    }

    uint32_t factor()
    {
        bool negative = false;
        // Each minus flips the sign and a plus leaves it, so "--5" is 5.
        for (bool minus; (minus = take('-')) || take('+');)
            negative ^= minus;
        const uint32_t value = take('(') ? parenthesis() : number();
        return negative ? -value : value;
    }

    uint32_t parenthesis()
    {
        if (++m_depth > max_depth)
            return fail("too many parentheses");
        const uint32_t value = sum();
        --m_depth;
        return take(')') ? value : fail(malformed);
    }

    uint32_t number()
    {
        // Blanks before the word are gone already, through take. "0x1F" gives 31 and "017" gives
        // 15; "2*" ends in an empty word, which is malformed.
        const std::string_view word = m_rest.substr(0, m_rest.find_first_of(" +-*/()"));
        m_rest.remove_prefix(word.size());
        const auto value = word.starts_with("0x")
                               ? text_to_number<uint32_t>(word.substr(2), 16)
                               : text_to_number<uint32_t>(word, word.starts_with('0') ? 8 : 10);
        return value ? *value : fail(word.empty() ? malformed : "invalid number");
    }

    std::string_view m_rest;
    const char* m_error = nullptr;
    int m_depth = 0;
};

} // namespace

calculation_t clic_calculate(std::string_view expression)
{
    return calculator_c(expression).run();
}
