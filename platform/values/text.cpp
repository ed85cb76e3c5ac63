/*
 * Formats, trims, splits and upper-cases text of this process, and rewrites control characters so
 * that they show. Trimmed text and split fields are views into the caller's text, which must
 * outlive them; the other results are strings of their own. text_has_control asks whether
 * text_visible changes anything, so the two agree on what a control is.
 */
#include "platform/values/text.h"

std::string text_format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = text_vformat(format, arguments);
    va_end(arguments);
    return text;
}

std::string text_vformat(const char* format, va_list arguments)
{
    char usual[256];
    va_list first_try;
    // vsnprintf uses up the argument list it is given, so the first try takes a copy and leaves
    // the original for the second.
    va_copy(first_try, arguments);
    // The full length comes back even when the text was cut: 255 characters still fit with their
    // terminator, 256 need the second pass. A negative result, an error, becomes an empty text.
    const size_t length = std::max(std::vsnprintf(usual, sizeof usual, format, first_try), 0);
    va_end(first_try);
    if (length < sizeof usual)
        return {usual, length};

    std::string text(length, '\0');
    std::vsnprintf(text.data(), length + 1, format, arguments);
    return text;
}

std::string_view text_trim(std::string_view text)
{
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> text_split(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while ((start = text.find_first_not_of(separators, start)) != std::string_view::npos) {
        const size_t end = separators.size() == 1 ? text.find(separators[0], start)
                                                  : text.find_first_of(separators, start);
        // At the last field `end` is npos: substr clips the count, and the next search starts at
        // npos and ends the loop. "a,,b" split at "," gives "a" and "b".
        fields.push_back(text.substr(start, end - start));
        start = end;
    }
    return fields;
}

std::string text_upper(std::string_view text)
{
    std::string capitals(text);
    std::ranges::transform(capitals, capitals.begin(), to_upper);
    return capitals;
}

namespace {

constexpr unsigned char delete_character = 0x7f;
constexpr unsigned char first_eight_bit_control = 0x80, last_eight_bit_control = 0x9f;
/// The first byte of a UTF-8 character from U+0080 to U+00BF.
constexpr unsigned char utf8_latin_lead = 0xc2;

constexpr bool is_eight_bit_control(unsigned char c)
{
    return c >= first_eight_bit_control && c <= last_eight_bit_control;
}

/// How many bytes follow a UTF-8 character's first one.
constexpr int utf8_followers(unsigned char c)
{
    return c >= 0xc2 && c <= 0xdf ? 1 : c >= 0xe0 && c <= 0xef ? 2 : c >= 0xf0 && c <= 0xf4 ? 3 : 0;
}

/// Where the control character at `at` ends; `at` itself for any other.
size_t control_end(std::string_view text, size_t at, int following)
{
    const auto c = static_cast<unsigned char>(text[at]);
    // Bytes 0x80 to 0x9f also occur inside longer characters: 日 is e6 97 a5, and its 97 must not
    // be taken for a control while followers are due.
    if (c < ' ' || c == delete_character || (following == 0 && is_eight_bit_control(c)))
        return at + 1;
    if (c == utf8_latin_lead && at + 1 < text.size() &&
        is_eight_bit_control(static_cast<unsigned char>(text[at + 1])))
        return at + 2;
    return at;
}

} // namespace

bool text_has_control(std::string_view text)
{
    return text_visible(text) != text;
}

std::string text_visible(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    int following = 0; // bytes still to come of a UTF-8 character
    for (size_t at = 0; at < text.size();) {
        const size_t end = control_end(text, at, following);
        if (end == at) {
            const auto c = static_cast<unsigned char>(text[at]);
            // A byte that is no expected follower starts the count afresh. After e6 41 nothing is
            // due any more, so a 9b that comes next is a control.
            following = following > 0 && c >= 0x80 && c <= 0xbf ? following - 1 : utf8_followers(c);
            shown += text[at++];
            continue;
        }
        // The last byte is the code in both spellings: c2 9b and a lone 9b each give 9b.
        const auto code = static_cast<unsigned char>(text[end - 1]);
        if (code < ' ')
            shown.append(1, '^').append(1, static_cast<char>(code + '@'));
        else if (code == delete_character)
            shown += "^?";
        else
            shown += text_format("\\x%02x", code);
        following = 0;
        at = end;
    }
    return shown;
}
