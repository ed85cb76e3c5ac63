/*
 * Copies text while replacing what XML 1.0 can't hold. xml_legal_text walks the input from the
 * front and asks legal_character how many bytes form a permitted character there. Those bytes are
 * copied unchanged, while a zero answer costs one byte and adds one replacement.
 */
#include "platform/values/xml_text.h"

#include <cstdint>

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

/// Whether XML 1.0 allows the character.
bool is_xml_char(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// The length of the well-formed UTF-8 character at the start of `text` that XML allows, or 0.
size_t legal_character(std::string_view text)
{
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 0;
    uint32_t c = 0;
    uint32_t least = 0; // a shorter form would do below it
    if (lead < 0x80)
        return is_xml_char(lead) ? 1 : 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2, c = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, c = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, c = lead & 0x07, least = 0x10000;
    else
        return 0;
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; i++) {
        const auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (next & 0x3F);
    }
    // An overlong form decodes to a number below the least for its length: C0 AF gives 0x2F, under
    // 0x80, and is refused.
    return c >= least && is_xml_char(c) ? length : 0;
}

} // namespace

std::string xml_legal_text(std::string_view text)
{
    std::string legal;
    legal.reserve(text.size());
    while (!text.empty()) {
        const size_t length = legal_character(text);
        legal += length ? text.substr(0, length) : replacement;
        // Skipping a single byte keeps the loop moving and finds the next good character: E2 82 41
        // gives two replacements, then "A".
        text.remove_prefix(length ? length : 1);
    }
    return legal;
}
