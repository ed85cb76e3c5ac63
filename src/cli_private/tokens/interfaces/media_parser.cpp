#include "cli_private/tokens/interfaces/media_parser.h"

#include "cli_private/tokens/interfaces/media_types.h"
#include "platform/parsers/language_text.h"
#include "platform/values/text.h"

#include <climits>
#include <utility>

namespace {

constexpr int bay_media = mask_to_media(if_mask::bay);
constexpr int port_channel_media = mask_to_media(if_mask::ethernet_port_channel);

// Callers outside the library also pass the masks of some types as media values.
constexpr uint64_t management_media = if_mask::mgmt;
constexpr uint64_t virtual_media[] = {mask_to_media(if_mask::iscsi),
                                      mask_to_media(if_mask::vlan),
                                      bay_media,
                                      if_mask::fc_tunnel,
                                      if_mask::loopback,
                                      if_mask::vlan,
                                      if_mask::vfc};

constexpr struct {
    uint64_t mask;
    int max;
} port_limits[] = {
    {if_mask::gigabitethernet, 9},
    {if_mask::mgmt, 1},
    {if_mask::ext, 15},
    {if_mask::san_port_channel, 0},
    {if_mask::ethernet_port_channel, 7},
    {if_mask::tunnel, 0},
};
constexpr int default_port_max = 65535;

constexpr char invalid_media_message[] = "% Invalid media\n";
constexpr char no_sub_interface_message[] = "% Invalid Logical entry";
constexpr char no_number_message[] = "% Invalid Line Card/Virtual interface number\n";

// The bounds of a field, from 0, and the words in which a value beyond them is refused.
struct field_t {
    int max;
    const char* name;
    bool parenthesized = false;

    int refuse(fixed_string_c& err) const
    {
        if (parenthesized)
            err.format("%% Invalid %s, valid values (%d:%d)\n", name, 0, max);
        else
            err.format("%% Invalid %s entry, valid values, %d-%d\n", name, 0, max);
        return media_parse_error;
    }

    bool check(int value, fixed_string_c& err) const
    {
        if (value >= 0 && value <= max)
            return true;
        refuse(err);
        return false;
    }
};
constexpr field_t line_card_field{media_max_line_card, "Line Card"};
constexpr field_t logical_field{media_max_logical, "Logical"};
constexpr field_t virtual_field{media_max_logical, "Virtual Interface", true};

field_t port_field(int media)
{
    return {intf_port_max(media), "Interface"};
}

// A number that does not fit is an error, and is stored as one that no field accepts.
int read_number(const char*& pos, int& value)
{
    const size_t digits = str_span(pos, is_digit);
    if (digits == 0)
        return media_parse_incomplete;
    const auto number = text_to_number<int>({pos, digits});
    pos += digits;
    value = number.value_or(INT_MAX);
    return number ? media_parse_complete : media_parse_error;
}

bool at_word_end(const char* pos)
{
    return *pos == '\0' || is_space(*pos);
}

// Reads the fields behind a media name, as single numbers or as ranges.
struct field_reader_t {
    const char*& end;
    if_range_t& range;
    fixed_string_c& err;
    bool ranges;
    bool complete_high;

    int read(const field_t& field, int32_t& low, int32_t& high) const
    {
        const char* start = end;
        const int result =
            ranges ? parse_number_range(&end, &low, &high, complete_high) : read_number(end, low);
        if (low != media_field_absent && !field.check(low, err))
            return media_parse_error;
        if (high >= 0 && !field.check(high, err)) {
            end = std::strchr(start, '-') + 1;
            return media_parse_error;
        }
        if (complete_high && high == media_field_all)
            high = field.max;
        return result;
    }

    // A field with which the name must end.
    int read_last(const field_t& field, int32_t& low, int32_t& high) const
    {
        if (const int result = read(field, low, high))
            return result;
        return at_word_end(end)      ? media_parse_complete
               : field.parenthesized ? field.refuse(err)
                                     : media_parse_error;
    }

    int read_card_and_port() const
    {
        if (const int result = read(line_card_field, range.line_card_low, range.line_card_high))
            return result;
        if (*end != '/')
            return *end == '\0' ? media_parse_incomplete : media_parse_error;
        ++end;
        if (const int result = read(port_field(range.media), range.port_low, range.port_high))
            return result;
        if (*end != '.')
            return at_word_end(end) ? media_parse_complete : media_parse_error;
        if (!media_has_sub_interfaces(range.media)) {
            err = no_sub_interface_message;
            return media_parse_error;
        }
        ++end;
        return read_last(logical_field, range.subif_low, range.subif_high);
    }

    // A single bay may have a sub-interface; its own number then stands as the port.
    int read_bay() const
    {
        if (const int result = read(virtual_field, range.subif_low, range.subif_high))
            return result;
        if (*end != '.')
            return at_word_end(end) ? media_parse_complete : virtual_field.refuse(err);
        ++end;
        range.port_low = std::exchange(range.subif_low, media_field_absent);
        return read_last(logical_field, range.subif_low, range.subif_high);
    }

    int read_fields() const
    {
        switch (media_layout(range.media)) {
        case media_layout_t::virtual_number:
            if (!ranges && range.media == bay_media)
                return read_bay();
            return read_last(virtual_field, range.subif_low, range.subif_high);
        case media_layout_t::management_port:
            return read_last(ranges
                                 ? field_t{intf_port_max(range.media), "Management Interface", true}
                                 : port_field(range.media),
                             range.port_low, range.port_high);
        case media_layout_t::card_and_port:
            break;
        }
        return read_card_and_port();
    }
};

constexpr int absent = media_field_absent;
constexpr if_range_t no_fields{absent, absent, absent, absent, absent,
                               absent, absent, absent, absent};

// Reads the media name and the blanks behind it. A name that is still ambiguous is incomplete.
int read_media(const char*& end, int32_t& media, uint64_t allowed_mask, fixed_string_c& err)
{
    const char* after = end;
    int found = absent;
    int length = 0;
    const int matches = match_media_name(end, &after, &found, &length, allowed_mask);
    if (matches == 0) {
        end += length;
        err = invalid_media_message;
        return media_parse_error;
    }
    end = after;
    if (matches > 1)
        return media_parse_incomplete;
    media = found;
    end = str_eatspaces(after);
    return media_parse_complete;
}

} // namespace

media_layout_t media_layout(int media)
{
    const auto value = static_cast<uint64_t>(media);
    if (std::ranges::count(virtual_media, value) != 0)
        return media_layout_t::virtual_number;
    return value == management_media ? media_layout_t::management_port
                                     : media_layout_t::card_and_port;
}

bool media_has_sub_interfaces(int media)
{
    return media_layout(media) == media_layout_t::card_and_port && media != port_channel_media;
}

int intf_port_max(int media)
{
    for (const auto& limit : port_limits)
        if (limit.mask == media_to_mask(static_cast<unsigned>(media)))
            return limit.max;
    return default_port_max;
}

int check_line_card_entry(int value, fixed_string_c& err)
{
    return line_card_field.check(value, err);
}

int check_interface_entry(int media, int value, fixed_string_c& err)
{
    return port_field(media).check(value, err);
}

int check_logical_entry(int value, fixed_string_c& err)
{
    return logical_field.check(value, err);
}

std::string_view media_name_of(std::string_view text)
{
    const size_t lead = str_span(text, [](char c) { return !is_letter(c); });
    return text.substr(
        0, lead + str_span(text.substr(lead), [](char c) { return is_letter(c) || c == '-'; }));
}

int match_media_name(const char* text, const char** after, int* media, int* length,
                     uint64_t allowed_mask)
{
    const std::string_view word = media_name_of(text);
    *after = text + word.size();
    *length = 0;
    int matches = 0;
    for (unsigned char candidate = 1; candidate < media_type_count; ++candidate) {
        if ((media_to_mask(candidate) & allowed_mask) == 0)
            continue;
        const std::string_view name = qel_media_to_str(candidate);
        const size_t agreeing = str_agreei(word, name);
        *length = std::max(*length, static_cast<int>(agreeing));
        if (agreeing != word.size())
            continue;
        *media = candidate;
        if (word.size() == name.size())
            return 1;
        ++matches;
    }
    return matches;
}

int parse_number_range(const char** pos, int* low, int* high, int copy_low)
{
    if (**pos == '*') {
        ++*pos;
        *low = 0;
        *high = media_field_all;
        return media_parse_complete;
    }
    if (const int result = read_number(*pos, *low))
        return result;
    if (**pos != '-') {
        *high = copy_low ? *low : absent;
        return media_parse_complete;
    }
    const char* high_start = ++*pos;
    if (const int result = read_number(*pos, *high))
        return result;
    if (*high >= *low)
        return media_parse_complete;
    *pos = high_start;
    return media_parse_error;
}

int parse_interface_range(const char* text, const char*& end, if_range_t* range,
                          fixed_string_c& err, unsigned complete_high)
{
    *range = no_fields;
    end = text;
    if (!text || *text == '\0')
        return media_parse_incomplete;
    if (const int result = read_media(end, range->media, media_range_mask, err))
        return result;
    return field_reader_t{end, *range, err, true, complete_high != 0}.read_fields();
}

int parse_interface_entry(const char* text, const char** end, intf_entry_t* entry,
                          uint64_t allowed_mask, fixed_string_c& err)
{
    *entry = {};
    *end = str_eatspaces(text);
    if (!text)
        return media_parse_incomplete;

    const int media_result = read_media(*end, entry->media, allowed_mask, err);
    if (media_result == media_parse_error)
        return media_result;
    const bool ambiguous = media_result == media_parse_incomplete;
    const bool digit_follows = is_digit(**end);
    if (ambiguous ? !digit_follows : **end == '\0')
        return media_parse_incomplete;
    if (ambiguous || !digit_follows) {
        err = no_number_message;
        return media_parse_error;
    }

    if_range_t fields = no_fields;
    fields.media = entry->media;
    const int result = field_reader_t{*end, fields, err, false, false}.read_fields();
    *entry = {fields.media, fields.line_card_low, absent, fields.port_low, fields.subif_low};
    return result;
}

void format_range_part(fixed_string_c& out, int low, int high, int max)
{
    if (low == 0 && high == max)
        out = "*";
    else if (low == high)
        out.format("%d", low);
    else
        out.format("%d-%d", low, high);
}
