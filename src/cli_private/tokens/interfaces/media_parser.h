// Reads interfaces by the name of their media type and fixed fields, without the interface table:
// "fc1/2", "gigabitethernet1/*.1-5", "vlan10".
#pragma once

#include "platform/values/range_records.h"
#include "platform/values/string.h"

/// The value of a field that was not given, and the high end of one given as "*".
constexpr int media_field_absent = -1;
constexpr int media_field_all = -2;

constexpr int media_max_line_card = 11;
constexpr int media_max_logical = 32767; ///< of a sub-interface or a virtual interface

/// The media that a range may have.
constexpr uint64_t media_range_mask = 0x4fffffff'ffffffff;

/// The results of the parsers.
constexpr int media_parse_complete = 0;
constexpr int media_parse_incomplete = 1;
constexpr int media_parse_error = -1;

struct intf_entry_t {
    int32_t media = media_field_absent;
    int32_t line_card = media_field_absent;
    int32_t adapter = media_field_absent; ///< no name has one
    int32_t port = media_field_absent;
    int32_t logical = media_field_absent; ///< also the number of a virtual interface
};

/// The numbers that follow the name of a media type.
enum class media_layout_t {
    virtual_number,
    management_port,
    card_and_port, ///< and, for most, a sub-interface
};
media_layout_t media_layout(int media);
bool media_has_sub_interfaces(int media);
int intf_port_max(int media);

/// Each gives 1 for a value within its bounds, else 0 and the message.
int check_line_card_entry(int value, fixed_string_c& err);
int check_interface_entry(int media, int value, fixed_string_c& err);
int check_logical_entry(int value, fixed_string_c& err);

/// The name that a text begins with: up to the end of its first run of letters and hyphens.
std::string_view media_name_of(std::string_view text);

/// Gives the number of allowed media that the name at `text` may mean; a full name means one.
/// `media` receives the last of them, and `length` the most characters that agree with any.
int match_media_name(const char* text, const char** after, int* media, int* length,
                     uint64_t allowed_mask);

/// Reads "*", "N" or "N-M"; `copy_low` makes a lone number the high end too. It is an error when
/// the high end is the lower or a number is too large.
int parse_number_range(const char** pos, int* low, int* high, int copy_low);

/// `end` receives the place reached and `err` the message of an error, if it has one. With
/// `complete_high` every field that was given has its high end.
int parse_interface_range(const char* text, const char*& end, if_range_t* range,
                          fixed_string_c& err, unsigned complete_high);
int parse_interface_entry(const char* text, const char** end, intf_entry_t* entry,
                          uint64_t allowed_mask, fixed_string_c& err);

/// "*" for the whole field, else "N" or "N-M".
void format_range_part(fixed_string_c& out, int low, int high, int max);
