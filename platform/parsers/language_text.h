// Character classes and text tests of the command language. None depends on the locale.
#pragma once

#include "platform/values/text.h"

#include <cstddef>
#include <string_view>

constexpr bool str_is_quote(char c)
{
    return c == '"' || c == '\'';
}

/// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int str_hex_digit(char c)
{
    if (is_digit(c))
        return c - '0';
    return to_lower(c) >= 'a' && to_lower(c) <= 'f' ? to_lower(c) - 'a' + 10 : -1;
}
constexpr bool str_is_hex_digit(char c)
{
    return str_hex_digit(c) >= 0;
}

/// The number of leading characters for which `belongs` holds.
template <typename predicate_t>
constexpr size_t str_span(std::string_view text, predicate_t belongs)
{
    size_t length = 0;
    while (length < text.size() && belongs(text[length]))
        ++length;
    return length;
}

/// The text up to its first white space.
constexpr std::string_view str_first_word(std::string_view text)
{
    return text.substr(0, str_span(text, [](char c) { return !is_space(c); }));
}

/// The text without its trailing white space.
constexpr std::string_view str_trim_end(std::string_view text)
{
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The number of leading characters in which two texts agree, ignoring case.
constexpr size_t str_agreei(std::string_view a, std::string_view b)
{
    size_t count = 0;
    while (count < a.size() && count < b.size() && to_lower(a[count]) == to_lower(b[count]))
        ++count;
    return count;
}

/// Whether `text` begins with `prefix`, ignoring case: the test behind every abbreviation.
constexpr bool cli_strnstr(std::string_view prefix, std::string_view text)
{
    return str_agreei(prefix, text) == prefix.size();
}

/// The first character that is not white space. Null stays null.
inline const char* str_eatspaces(const char* text)
{
    while (text && is_space(*text))
        ++text;
    return text;
}
inline char* str_eatspaces(char* text)
{
    return const_cast<char*>(str_eatspaces(static_cast<const char*>(text)));
}

/// Like `strcmp`, ignoring case. Null is the empty text.
int str_cmpi(const char* a, const char* b);
