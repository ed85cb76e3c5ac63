#pragma once

// Small tools for process-local text. None of them depends on the locale.

#include "platform/values/printf_check.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr char to_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char to_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr bool is_letter(char c)
{
    return to_lower(c) >= 'a' && to_lower(c) <= 'z';
}

std::string text_format(const char* format, ...) CLI_PRINTF(1, 2);
std::string text_vformat(const char* format, va_list arguments) CLI_PRINTF(1, 0);

std::string_view text_trim(std::string_view text);
/// The non-empty fields of `text`.
std::vector<std::string_view> text_split(std::string_view text, std::string_view separators);
std::string text_upper(std::string_view text);

/// Whether the text holds a control character, which a terminal would act on rather than show.
bool text_has_control(std::string_view text);
/// The text with each control character written as a terminal shows it and does not act on it:
/// "^M" for a carriage return, "^[" for an escape, "^?" for a delete, "\x9b" for an eight-bit
/// control, whether it stands alone or is written in UTF-8. All else is left as it is.
std::string text_visible(std::string_view text);

constexpr bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, to_lower, to_lower);
}
constexpr bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

/// The number that is the whole of `text`; nothing when it is malformed or does not fit.
template <typename Number>
std::optional<Number> text_to_number(std::string_view text, int base = 10)
{
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

/// Fills a record's text field: cut to fit, terminated and padded with zeros.
template <size_t Size>
void set_text_field(char (&field)[Size], std::string_view text)
{
    const size_t length = text.copy(field, Size - 1);
    std::memset(field + length, 0, Size - length);
}

/// Reads a record's text field that a peer may have left unterminated.
template <size_t Size>
std::string_view get_text_field(const char (&field)[Size])
{
    return {field, strnlen(field, Size)};
}
