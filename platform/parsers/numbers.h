// Parsers of numbers. The whole text must be the number: no blanks, no '+'. Leading zeros don't
// make it octal. A number that doesn't fit is invalid at the digit that is one too many; it never
// wraps. `value` is always set, to what was read before the parser stopped.
#pragma once

#include "platform/parsers/parse_result.h"

#include <cstdint>
#include <string_view>

/// A lone "-" is a beginning.
parse_result_t str_parse_int(std::string_view text, int32_t& value);
parse_result_t str_parse_longlong(std::string_view text, int64_t& value);

parse_result_t str_parse_uint(std::string_view text, uint32_t& value);

/// An unsigned number of at most `max`.
parse_result_t str_parse_ulong(std::string_view text, uint32_t& value, uint32_t max = UINT32_MAX);

/// Hexadecimal digits of either case, with or without "0x". A lone "0x" is a beginning.
parse_result_t str_parse_hex(std::string_view text, uint32_t& value);
