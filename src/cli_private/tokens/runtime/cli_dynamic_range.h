// Run-time ranges: bounds that components register for the numeric arguments of a name.
//
// Only the server changes them. A session reads them under the read side of the server's lock.
#pragma once

#include "platform/values/tlv.h"
#include "quon/cli_rvd_array.h"

/// A range is known by its name and its type together.
struct dynamic_range_c : malloc_c {
    string_c name;
    tlv_type range_type = tlv_type::none; ///< integer, uinteger or longlong
    int64_t lower = 0;
    int64_t upper = 0;

    /// For rvd_array::bind. A range that is read back is in the segment.
    static int serialize(dynamic_range_c* range, void* buffer, uint32_t* length);
    static dynamic_range_c* deserialize(const void* image, uint32_t length);
};

class dynamic_range_ptrs_c : public rvd_array<dynamic_range_c*, ARRAY_DELETES> {
public:
    /// 1, with `range` set, when there is one of that name and type.
    int find_range(const char* name, tlv_type type, dynamic_range_c*& range) const;

    /// Creates or changes the range of the bounds' type. False when they are not two numbers of one
    /// of the three types, memory ran out or the store refused the change.
    bool set_range(const char* name, const tlv_c& lower, const tlv_c& upper);

private:
    uint32_t index_of(const char* name, tlv_type type) const;
};
