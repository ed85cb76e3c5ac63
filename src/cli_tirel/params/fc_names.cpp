/*
 * Checks Fibre Channel names character by character and converts the complete ones to eight bytes.
 * The str_parse functions judge the text and report where they stopped; the tirel_parse_param
 * functions clear the result, run that check and pass an accepted text to a converter, whose
 * buffer store copies and frees. On failure the result stays zero.
 */
#include "cli_tirel/params/fc_names.h"

#include "cli_tirel/params/param_text.h"
#include "platform/log/debug.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

enum { invalid = -1, complete = 0, incomplete = 1 };

constexpr int wwn_groups = 8;
constexpr int lun_groups = 4;
constexpr int lun_group_digits = 4;

bool is_hex_digit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c));
}

int stop_at(const char** stop, const char* position, int result)
{
    // A caller that does not want the position passes null.
    if (stop)
        *stop = position;
    return result;
}

// Takes over a converted value.
int store(fc_name_t* value, unsigned char* bytes)
{
    // A converter returns null when the text does not fit.
    if (!bytes)
        return invalid;
    std::memcpy(value->bytes, bytes, sizeof value->bytes);
    std::free(bytes);
    return complete;
}

} // namespace

int str_parse_wwn(const char* text, const char** stop, char* normalized)
{
    if (!text || !normalized) {
        CLI_TRACE(trace_bit::parsing, "Input string for parsing is NULL");
        return incomplete;
    }
    if (!*text)
        return incomplete;

    int digits = 0;
    int colons = 0;
    int digits_at_colon = 0;
    size_t length = 0;
    const char* c = text;
    // One turn may write two characters, and two more follow the loop.
    for (; length + 4 <= wwn_text_size; ++c) {
        CLI_TRACE(trace_bit::parsing, "%c ", *c);
        if (is_hex_digit(*c)) {
            // While no colon was typed, one goes before the third, fifth and later odd digits, up
            // to the fifteenth: `2100` becomes `21:00`.
            if (colons == 0 && digits % 2 == 0 && digits >= 2 && digits < 2 * wwn_groups)
                normalized[length++] = ':';
            ++digits;
        } else if (*c == ':' && digits != digits_at_colon && digits <= digits_at_colon + 2) {
            // A colon counts when one or two digits stand between it and the last one; a leading
            // or doubled colon ends the loop.
            ++colons;
            digits_at_colon = digits;
        } else {
            break;
        }
        normalized[length++] = *c;
    }
    normalized[length] = *c;
    normalized[length + 1] = '\0';
    CLI_TRACE(trace_bit::parsing, "strval=%s normalized=%s last='%c' colon=%d hex=%d", text,
              normalized, *c, colons, digits);

    if (*c)
        return stop_at(stop, c, invalid);
    // Without colons sixteen digits are needed; with them, seven colons and something after the
    // last. `21:00` is therefore incomplete.
    const bool whole =
        colons == 0 ? digits == 2 * wwn_groups : colons == wwn_groups - 1 && c[-1] != ':';
    return stop_at(stop, c, whole ? complete : incomplete);
}

int tirel_parse_param_wwn(const char* text, fc_name_t* value, const char** stop)
{
    *value = {};
    if (!text)
        return invalid;
    char normalized[wwn_text_size];
    const int result = str_parse_wwn(text, stop, normalized);
    CLI_TRACE(trace_bit::parsing, "ret=%s", result == complete ? "match" : "no-match");
    if (result != complete)
        return result;
    return store(value, tirel_atox(normalized, sizeof *value, TIREL_ALIGN_RIGHT));
}

int str_parse_lun(const char* text, const char** stop)
{
    if (!*text)
        return incomplete;
    if (*text == ':')
        return stop_at(stop, nullptr, invalid);

    int groups = 1;
    int digits = 0;
    for (const char* c = std::strncmp(text, "0x", 2) == 0 ? text + 2 : text; *c; ++c) {
        if (*c != ':') {
            // A fifth digit in one group is refused.
            if (!is_hex_digit(*c) || ++digits > lun_group_digits)
                return stop_at(stop, c, invalid);
        } else if (++groups > lun_groups) {
            return stop_at(stop, c, invalid);
        } else if (!c[1]) {
            return stop_at(stop, c + 1, invalid);
        } else {
            digits = 0;
        }
    }
    // Success leaves null in `*stop`, where str_parse_wwn leaves the end of the text.
    return stop_at(stop, nullptr, complete);
}

int tirel_parse_param_lun(const char* text, fc_name_t* value, const char** stop)
{
    *value = {};
    if (!text)
        return invalid;
    if (const int result = str_parse_lun(text, stop); result != complete)
        return result;
    // Groups fill two bytes each from the front: `1:2` gives 00 01 00 02 and four zero bytes.
    return store(value, tirel_atox_new(text, ":", sizeof *value, 2, TIREL_ORDER_FORWARD));
}
