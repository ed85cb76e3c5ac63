#include "platform/parsers/typed_password.h"

#include "platform/parsers/language_text.h"

namespace {

int32_t typed_type(std::string_view line, bool helping)
{
    const std::string_view word = str_first_word(line);
    if (word.size() != 1 || std::string_view("0357").find(word[0]) == std::string_view::npos)
        return password_type::none;
    return line.size() > 1 || helping ? word[0] - '0' : password_type::none;
}

std::string_view password_text(std::string_view rest, int32_t type, password_syntax_t syntax)
{
    if (!syntax.space_delimited)
        return syntax.reversible || password_is_encrypted(type) ? str_trim_end(rest) : rest;
    if (rest.empty() || !str_is_quote(rest[0]))
        return str_first_word(rest);
    const size_t closing = rest.find(rest[0], 1);
    return closing == std::string_view::npos ? rest : rest.substr(0, closing + 1);
}

bool is_cipher_character(char c)
{
    return is_letter(c) || is_digit(c) ||
           std::string_view("$./+=_-").find(c) != std::string_view::npos;
}

/// How many characters at the start of the text a password of that type can have.
size_t valid_length(std::string_view text, int32_t type)
{
    switch (type) {
    case password_type::des3:
        return str_span(text, is_cipher_character);
    case password_type::md5:
        return text.starts_with('$') ? str_span(text, is_cipher_character) : 0;
    case password_type::type7:
        return str_span(text, str_is_hex_digit);
    default:
        return text.size();
    }
}

} // namespace

parse_result_t str_parse_password(std::string_view line, password_syntax_t syntax,
                                  password_value_t& password)
{
    password = {};
    password.reversible = syntax.reversible;
    password.type = typed_type(line, syntax.helping);
    if (!password_type_fits(password.type, syntax.reversible))
        return parse_result_t::invalid_at(0);

    size_t start = password.type == password_type::none ? 0 : 1;
    start += str_span(line.substr(start), is_space);
    const std::string_view rest = line.substr(start);
    const std::string_view text = password_text(rest, password.type, syntax);
    if (text.size() > password_value_t::max_text) {
        password.too_long = 1;
        return parse_result_t::invalid_at(start + password_value_t::max_text);
    }
    text.copy(password.text, text.size());

    if (const size_t valid = valid_length(text, password.type); valid < text.size())
        return parse_result_t::invalid_at(start + valid);
    if (syntax.helping && (!syntax.space_delimited || text.size() == rest.size()))
        return parse_result_t::beginning_at(start);
    if (text.empty())
        return parse_result_t::invalid_at(start);

    if (password.type == password_type::none)
        password.type = password_type::clear;
    // Nobody could see such a blank, and a hash of it can't be put right later.
    if (!syntax.space_delimited && is_space(text.back()))
        return parse_result_t::invalid_at(start + str_trim_end(text).size());
    return parse_result_t::complete_at(start);
}
