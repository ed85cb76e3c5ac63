#include "cli_tirel/variables/line_scanner.h"

#include "platform/values/text.h"

namespace {

// Each pattern gives the length of its match at the front of a text, 0 for none.

size_t run_script(std::string_view text)
{
    if (!text.starts_with("ru"))
        return 0;
    size_t length = 2;
    for (const char optional : std::string_view("n-script"))
        length += length < text.size() && text[length] == optional;
    return length;
}

size_t word(std::string_view text)
{
    size_t length = 0;
    while (length < text.size() && (is_letter(text[length]) || (length && is_digit(text[length]))))
        ++length;
    return length;
}

size_t uri(std::string_view text)
{
    for (const std::string_view scheme : {"bootflash:", "volatile:", "modflash:"})
        if (text.starts_with(scheme))
            return std::min(text.find_first_of(" $"), text.size());
    return 0;
}

size_t equals(std::string_view text)
{
    return text.starts_with('=');
}

size_t punctuation(std::string_view text)
{
    return std::min(text.find_first_not_of(".@/:"), text.size());
}

size_t variable(std::string_view text)
{
    const size_t name = text.starts_with("$(") ? word(text.substr(2)) : 0;
    return name != 0 && text.substr(2 + name).starts_with(')') ? name + 3 : 0;
}

size_t literal(std::string_view text)
{
    const size_t closing = text.starts_with('"') ? text.find('"', 1) : text.npos;
    return closing != text.npos ? closing + 1 : 0;
}

size_t quoted_variable(std::string_view text)
{
    const size_t length = literal(text);
    return length > 2 && variable(text.substr(1)) == length - 2 ? length : 0;
}

// Of two matches of one length, the earlier rule's wins.
constexpr struct {
    var_token_t token;
    size_t (*match)(std::string_view);
} rules[] = {
    {var_token_t::RUN_SCRIPT, run_script},
    {var_token_t::WORD, word},
    {var_token_t::URI, uri},
    {var_token_t::EQ, equals},
    {var_token_t::PUNCT, punctuation},
    {var_token_t::VARIABLE, variable},
    {var_token_t::PREDEF_VALUE, quoted_variable},
    {var_token_t::LITERAL, literal},
};

} // namespace

var_token_t var_scanner_c::next()
{
    m_text = {};
    for (; m_position < m_line.size(); ++m_position) {
        const bool at_line_start = m_position == 0 || m_line[m_position - 1] == '\n';
        const std::string_view rest = m_line.substr(m_position);
        var_token_t token = var_token_t::END;
        for (const auto& rule : rules) {
            if (rule.token == var_token_t::RUN_SCRIPT && !at_line_start)
                continue;
            if (const size_t length = rule.match(rest); length > m_text.size()) {
                token = rule.token;
                m_text = rest.substr(0, length);
            }
        }
        if (token != var_token_t::END) {
            m_position += m_text.size();
            return token;
        }
    }
    return var_token_t::END;
}
