/*
 * Checks hexadecimal text and converts it to bytes, in two families. tirel_chkx and tirel_atox cut
 * at ':' or '.', pad odd pieces and treat the rest as one run of digit pairs; the `_new` pair
 * splits with tirel_str_split and gives each group a fixed number of bytes. The converters do not
 * test the digits and rely on an earlier check. Their buffers start zeroed and belong to the
 * caller, who releases them with free.
 */
#include "cli_tirel/params/param_text.h"
#include "platform/log/debug.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

#include <cctype>
#include <cstdlib>

#include <glib.h>

namespace {

bool has_prefix(const char* text)
{
    // For an empty text the first test fails, so text[1] is not read.
    return text[0] == '0' && to_lower(text[1]) == 'x';
}

const char* after_prefix(const char* text)
{
    return has_prefix(text) ? text + 2 : text;
}

bool obeys_prefix_rule(const char* text, int rule)
{
    switch (rule) {
    case TIREL_PREFIX_MANDATORY:
        if (!has_prefix(text))
            CLI_TRACE(trace_bit::parsing, " Prefix mandatory...");
        return has_prefix(text);
    case TIREL_PREFIX_FORBIDDEN:
        if (has_prefix(text))
            CLI_TRACE(trace_bit::parsing, " Prefix not allowed...");
        return !has_prefix(text);
    case TIREL_PREFIX_OPTIONAL:
        CLI_TRACE(trace_bit::parsing, " Prefix allowed...");
        return true;
    // An unknown rule refuses the text.
    default:
        return false;
    }
}

bool is_hex_text(const char* text, const char* separators, int prefix_rule)
{
    if (!obeys_prefix_rule(text, prefix_rule))
        return false;
    for (const char* c = after_prefix(text); *c; ++c) {
        // `*c` is not the terminator here, which strchr would find in any set.
        if (!std::isxdigit(static_cast<unsigned char>(*c)) &&
            !(separators && std::strchr(separators, *c))) {
            CLI_TRACE(trace_bit::parsing, "Non hex digit in parameter...");
            return false;
        }
    }
    return true;
}

std::vector<std::string> padded_pieces(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string> pieces;
    while (!text.empty()) {
        // `abc:1` gives `0abc` and `01`; when no delimiter is left, npos shrinks to the length of
        // the text.
        const size_t end = std::min(text.find_first_of(delimiters), text.size());
        pieces.push_back(std::string(end % 2, '0').append(text, 0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return pieces;
}

// Two for each byte.
std::string digits_of(const char* text)
{
    std::string digits;
    for (const std::string& piece : padded_pieces(after_prefix(text), ":."))
        digits += piece;
    return digits;
}

unsigned char* new_buffer(int size)
{
    // At least one byte, so that a size of 0 still yields a buffer and null means failure.
    auto* bytes = static_cast<unsigned char*>(std::calloc(std::max(size, 1), 1));
    if (!bytes)
        CLI_TRACE(trace_bit::parsing, "Error alloc hexval...");
    return bytes;
}

// Of a long group, the low digits.
unsigned group_value(const char* word)
{
    unsigned value = 0;
    // `1f` gives 1 * 16 + 15 = 31; reading ends at the first character that is no digit.
    for (const char* c = after_prefix(word); std::isxdigit(static_cast<unsigned char>(*c)); ++c)
        value = value * 16 + xtoi(*c);
    return value;
}

} // namespace

int xtoi(int c)
{
    const char character = static_cast<char>(c);
    return (is_letter(character) ? to_upper(character) - 'A' + 10 : c - '0') & 0xff;
}

char** tirel_hex_split(const char* text, const char* delimiters, int)
{
    if (!text || !delimiters) {
        g_critical("file %s: line %d (%s): assertion `%s' failed.", __FILE_NAME__, __LINE__,
                   __func__, text ? "delimiter != NULL" : "string != NULL");
        return nullptr;
    }
    const std::vector<std::string> pieces = padded_pieces(text, delimiters);
    // One slot more than there are pieces: the zero in it ends the vector for g_strfreev.
    char** vector = g_new0(char*, pieces.size() + 1);
    for (size_t i = 0; i < pieces.size(); ++i)
        vector[i] = g_strdup(pieces[i].c_str());
    return vector;
}

unsigned char* tirel_atox(const char* text, int size, int alignment)
{
    const std::string digits = digits_of(text);
    const int count = static_cast<int>(digits.size() / 2);
    if (count > size) {
        CLI_TRACE(trace_bit::parsing, "Hex string too long...");
        return nullptr;
    }
    unsigned char* bytes = new_buffer(size);
    // An unknown alignment yields zeros alone.
    if (!bytes || (alignment != TIREL_ALIGN_LEFT && alignment != TIREL_ALIGN_RIGHT))
        return bytes;
    // For `abcd` in four bytes, right gives 00 00 ab cd and left gives ab cd 00 00. The length
    // check above keeps `out` inside the buffer.
    unsigned char* out = alignment == TIREL_ALIGN_RIGHT ? bytes + size - count : bytes;
    for (size_t i = 0; i < digits.size(); i += 2)
        *out++ = static_cast<unsigned char>(xtoi(digits[i]) * 16 + xtoi(digits[i + 1]));
    return bytes;
}

int tirel_chkx(const char* text, const char* allowed, int prefix_rule)
{
    if (!is_hex_text(text, allowed, prefix_rule))
        return CLI_ERROR;
    // Padding counts: `abc` is two bytes.
    return static_cast<int>(digits_of(text).size() / 2);
}

unsigned char* tirel_atox_new(const char* text, const char* delimiters, int size, int group_size,
                              int order)
{
    const token_list_ptr groups(tirel_str_split(after_prefix(text), delimiters));
    if (!groups)
        return nullptr;
    // Widened to 64 bits so that the product cannot overflow.
    if (int64_t{group_size} * groups->count > size) {
        CLI_TRACE(trace_bit::parsing, "Invalid byte size...");
        return nullptr;
    }
    if (order != TIREL_ORDER_FORWARD && order != TIREL_ORDER_REVERSED)
        return new_buffer(size);
    if (group_size != 1 && group_size != 2) {
        CLI_TRACE(trace_bit::parsing, "Invalid byte group size...");
        return nullptr;
    }

    unsigned char* bytes = new_buffer(size);
    for (int i = 0; bytes && i < groups->count; ++i) {
        // Reversal changes the order of the groups, not of the bytes in one: `1:2` in two-byte
        // groups gives 00 02 00 01.
        const int slot = order == TIREL_ORDER_FORWARD ? i : groups->count - 1 - i;
        unsigned value = group_value(groups->words[i]);
        // Filled from its last byte backwards, so the high byte comes first and excess high digits
        // are lost.
        for (int byte = group_size; byte-- > 0; value >>= 8)
            bytes[slot * group_size + byte] = static_cast<unsigned char>(value);
    }
    return bytes;
}

int tirel_chkx_new(const char* text, const char* delimiters, unsigned max_group_size,
                   int prefix_rule)
{
    if (!is_hex_text(text, delimiters, prefix_rule))
        return CLI_ERROR;
    const token_list_ptr groups(tirel_str_split(after_prefix(text), delimiters));
    // A text without groups passes with a count of 0.
    if (!groups)
        return 0;
    for (int i = 0; i < groups->count; ++i) {
        // Two digits make a byte.
        if (std::strlen(groups->words[i]) > uint64_t{max_group_size} * 2) {
            CLI_TRACE(trace_bit::parsing, "Byte group size invalid...");
            return CLI_ERROR;
        }
    }
    return groups->count;
}

int tirel_check_uint_bounds(uint32_t value, uint32_t low, uint32_t high)
{
    return value >= low && value <= high ? CLI_OK : CLI_ERROR;
}
