#include "platform/parsers/expression.h"

#include "platform/values/result_codes.h"
#include "platform/values/text.h"

namespace {

bool is_name_character(char c)
{
    return is_letter(c) || is_digit(c) || (c && std::strchr("_-.:/", c));
}

/// The token that begins `text`; empty at a reserved character.
std::string_view token_at(std::string_view text)
{
    for (const std::string_view mark : {"(", ")", "!", "&&", "||"})
        if (text.starts_with(mark))
            return mark;
    return text.substr(0, std::ranges::find_if_not(text, is_name_character) - text.begin());
}

} // namespace

bool exp_c::take(std::string_view token)
{
    const bool is_binary = token == "&&" || token == "||";
    if (token == "(" && (m_next == expecting::opening || m_next == expecting::operand)) {
        ++m_depth;
        m_next = expecting::operand;
    } else if (token == ")" && m_next == expecting::connective) {
        m_next = --m_depth > 0 ? expecting::connective : expecting::nothing;
    } else if (is_binary && m_next == expecting::connective) {
        m_next = expecting::operand;
    } else if (is_name_character(token[0]) && m_next == expecting::operand) {
        m_next = expecting::connective;
    } else if (token != "!" || m_next != expecting::operand) {
        return false;
    }
    m_infix.append(is_binary ? " " : "").append(token).append(is_binary ? " " : "");
    return true;
}

int exp_c::parse(const char* text, const char*& end)
{
    *this = {};
    for (end = text;;) {
        while (is_space(*end))
            ++end;
        const std::string_view rest = end;
        if (rest.empty() && m_next == expecting::nothing)
            return CLI_OK;
        if (rest.empty() || (m_next == expecting::connective && (rest == "&" || rest == "|")))
            return CLI_EXP_INCOMPLETE;
        const std::string_view token = token_at(rest);
        if (token.empty())
            return CLI_ERROR_EXP_ERROR;
        if (!take(token))
            return CLI_ERROR;
        end += token.size();
    }
}

void exp_c::get_help(const char* text, help_label_ptrs_c& labels)
{
    constexpr struct {
        const char* name;
        const char* help;
        const char* sample;
    } candidates[] = {
        {"(", "Open a group", "("}, {")", "Close the group", ")"},
        {"!", "Not", "!"},          {"&&", "And", "&&"},
        {"||", "Or", "||"},         {"WORD", "A name", "name"},
    };
    exp_c parsed;
    const char* end = nullptr;
    if (parsed.parse(text, end) == CLI_OK)
        labels.add("", " <CR>", false, true);
    for (const auto& [name, help, sample] : candidates)
        if (std::string_view(name).starts_with(end) && exp_c(parsed).take(sample))
            labels.add(help, name, std::string_view(name) == sample, true);
}
