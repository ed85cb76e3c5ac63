// Putting lists of ranges in order.
#pragma once

#include "platform/values/range_records.h"

/// The refusal of a list with more than QEL_MAX_RANGES entries; a format for that number.
inline constexpr char too_many_ranges_message[] = "Error: exceeded max num ranges per command (%d)";

/// `qsort` comparators of pairs by their low ends: signed numbers, and interface indexes.
int cli_lower_integer_compare(const void* a, const void* b);
int cli_lower_if_index_compare(const void* a, const void* b);

/// Sorts the pairs and merges those that touch.
void normalize_ranges(qel_int_multi_range_& list);
/// Likewise, but bay, ext and port-channel lists stay as they were typed.
void normalize_ranges(qel_intf_range_t_& list);
