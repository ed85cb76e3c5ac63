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
    va_copy(first_try, arguments);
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
