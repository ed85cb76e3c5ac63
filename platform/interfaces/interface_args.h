// Reading the interface arguments of a parsed command.
#pragma once

#include "platform/values/range_records.h"

#include <cstdint>
#include <string>
#include <vector>

class tlv_ptrs_c;

/// The text of the first interface or interface-range argument; empty when there is none.
std::string cli_get_if_name_from_payload(const tlv_ptrs_c& args);

/// Steps through the ranges of all the interface arguments with that label. `position` starts at 0
/// and is advanced; the result is 0 after the last range.
int cli_iget_interface_range(const tlv_ptrs_c& args, const char* label, unsigned* position,
                             if_range_t* range);

/// The range from one index to another of the same run, by its numbers. `type_mask` is as for
/// `if_index_name`. Indexes that are no range give one whose fields are all -1.
if_range_t if_range_from_indexes(uint32_t low, uint32_t high, uint64_t type_mask = 0);

/// Members of a range whose indexes follow one another, within one run of their type.
struct if_index_run_t {
    uint32_t first;
    uint32_t last;
};

/// The indexes of a range's members, ascending. The all-zero range means every existing interface.
std::vector<uint32_t> if_range_members(const if_range_t& range);
/// The same members as runs: one for each value of the fields before the last. A wide range has far
/// fewer of these than members.
std::vector<if_index_run_t> if_range_runs(const if_range_t& range);
