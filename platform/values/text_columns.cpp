#include "platform/values/text_columns.h"

#include <locale.h>

#include <algorithm>
#include <cwchar>

namespace {

/// The bytes of the UTF-8 character that `lead` begins, 1 when it begins none.
size_t utf8_length(unsigned char lead)
{
    return lead >= 0xc2 && lead <= 0xdf   ? 2
           : lead >= 0xe0 && lead <= 0xef ? 3
           : lead >= 0xf0 && lead <= 0xf4 ? 4
                                          : 1;
}

/// The C library knows each character's width under a UTF-8 locale; C.UTF-8 is always there.
/// Only this thread takes it, and only for the call.
int wide_character_columns(std::string_view character)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!utf8)
        return 1;
    const locale_t before = uselocale(utf8);
    std::mbstate_t state{};
    wchar_t code = 0;
    const size_t taken = std::mbrtowc(&code, character.data(), character.size(), &state);
    const int columns = taken == character.size() ? wcwidth(code) : -1;
    uselocale(before);
    return columns;
}

} // namespace

text_character_t text_first_character(std::string_view text)
{
    if (text.empty())
        return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {1, lead >= ' ' && lead != 0x7f ? 1U : 0U};
    const size_t whole = std::min(utf8_length(lead), text.size());
    size_t bytes = 1;
    while (bytes < whole && (static_cast<unsigned char>(text[bytes]) & 0xc0) == 0x80)
        ++bytes;
    if (bytes < 2 || bytes < utf8_length(lead))
        return {bytes, 1};
    const int columns = wide_character_columns(text.substr(0, bytes));
    // One the C library does not know (an unassigned code, a private one) is shown as one.
    return {bytes, columns < 0 ? 1U : static_cast<size_t>(columns)};
}
