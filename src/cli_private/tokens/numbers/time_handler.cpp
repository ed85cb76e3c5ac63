/*
 * Reads a time typed as hours, minutes and seconds into a count of seconds, and offers help for
 * the field being typed. Matching and help share one reader, which walks the table of fields and
 * reports the result, the sum and the last field reached. A match stores the sum, while help takes
 * its labels from that field.
 */
#include "cli_private/tokens/numbers/compound_number_handlers.h"
#include "cli_private/tokens/word_match.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/numbers.h"

namespace {

struct time_field_t {
    uint32_t max;
    uint32_t seconds;
    const char* label;      ///< while the field is being typed
    const char* next_label; ///< what may follow it then
};

// The reader takes the fields in this order; the null label marks the last, after which no colon
// is looked for.
constexpr time_field_t fields[] = {
    {23, 3600, "<hours:0-23>", ":<minutes:0-59>"},
    {59, 60, "<minutes:0-59>", ":<seconds>"},
    {59, 1, "<seconds:0-59>", nullptr},
};

struct time_reading_t {
    parse_result_t result;
    uint32_t seconds = 0;
    const time_field_t* field = nullptr; ///< the last one that the text reaches
};

/// The hours and the last field may be empty. Empty minutes before seconds are only a beginning.
time_reading_t read_time(std::string_view text)
{
    time_reading_t reading{.result = parse_result_t::complete_at(text.size())};
    size_t start = 0;
    for (const time_field_t& field : fields) {
        reading.field = &field;
        const size_t colon = field.next_label ? text.find(':', start) : text.npos;
        const std::string_view part = text.substr(start, colon - start);
        uint32_t value = 0;
        if (str_parse_ulong(part, value, field.max).invalid()) {
            // A part stops at its first character that is no digit. One of digits alone is too
            // large and stops after two, so "1:75" stops at 2 + 2 = 4.
            const size_t digits = str_span(part, is_digit);
            reading.result =
                parse_result_t::invalid_at(start + (digits < part.size() ? digits : 2));
            break;
        }
        // "1:30" gives 3600 + 30 * 60 = 5400.
        reading.seconds += value * field.seconds;
        if (colon == text.npos)
            break;
        // The loop goes on, so that later fields are still checked: "1::75" ends as invalid, not
        // as a beginning.
        if (part.empty() && start > 0)
            reading.result = parse_result_t::beginning_at(start);
        start = colon + 1;
    }
    return reading;
}

} // namespace

int time_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    const time_reading_t reading = read_time(word.view());
    if (!match.can_take(reading.result))
        return match.refuse(reading.result.stop, "%% Invalid %s", "time");
    return match.accept(tlv_type::time, reading.seconds);
}

void time_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                    help_label_ptrs_c& labels)
{
    const time_reading_t reading = read_time(prefix);
    if (reading.result.invalid())
        return;
    // The reader sets the field before it can stop, so it is never null here.
    add_placeholder(labels, *data, reading.field->label, false);
    if (reading.field->next_label)
        add_placeholder(labels, *data, reading.field->next_label, false);
    if (!*prefix)
        add_placeholder(labels, *data, "::<seconds:0-59>", false);
}
