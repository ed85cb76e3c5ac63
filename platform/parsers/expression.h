// Boolean expressions over names: "(red && !(green || blue))". A name is made of letters, digits
// and
// "_-.:/"; any other character that is no operator is reserved.
#pragma once

#include "platform/values/help_label.h"

class exp_c {
public:
    /// CLI_OK, CLI_EXP_INCOMPLETE, CLI_ERROR_EXP_ERROR at a reserved character, or CLI_ERROR. `end`
    /// is where the text stops being good.
    int parse(const char* text, const char*& end);
    /// What was parsed, with blanks only around its binary operators.
    const std::string& infix() const { return m_infix; }

    /// Offers what may follow the text.
    static void get_help(const char* text, help_label_ptrs_c& labels);

private:
    enum class expecting { opening, operand, connective, nothing };

    /// False when the token cannot come next.
    bool take(std::string_view token);

    expecting m_next = expecting::opening;
    int m_depth = 0;
    std::string m_infix;
};
