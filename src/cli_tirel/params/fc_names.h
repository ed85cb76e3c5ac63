// Fibre Channel World Wide Names and logical unit numbers.
//
// Each parser returns 0 for a complete value, 1 for the beginning of one and -1 for anything else.
// `*stop` may receive the character at which reading stopped.
#pragma once

#include <cstddef>
#include <cstdint>

// In the order of the text.
struct fc_name_t {
    uint8_t bytes[8];
};

constexpr size_t wwn_text_size = 128;

extern "C" {

// Sixteen digits, or eight groups split by colons. `normalized`, of wwn_text_size bytes, receives
// the form with colons.
int str_parse_wwn(const char* text, const char** stop, char* normalized);
int tirel_parse_param_wwn(const char* text, fc_name_t* value, const char** stop);

// An optional "0x", then up to four groups of up to four digits.
int str_parse_lun(const char* text, const char** stop);
int tirel_parse_param_lun(const char* text, fc_name_t* value, const char** stop);
}
