// Lists of interface ranges, and lists kept under a name. All of them can live in a segment.
#pragma once

#include "platform/values/range_records.h"
#include "platform/values/string.h"
#include "quon/cli_array.h"

struct if_range_c : malloc_c, if_range_t {
    explicit if_range_c(const if_range_t& range) : if_range_t(range) {}
};

/// Owns copies of the ranges it is given. An int result is 0 when memory ran out.
class if_range_ptrs_c : public array<if_range_c*, ARRAY_DELETES> {
public:
    if_range_ptrs_c() = default;
    if_range_ptrs_c(const if_range_ptrs_c& other) : array() { append(other); }
    /// Appends, without emptying this list first. Assigning a list to itself does nothing.
    if_range_ptrs_c& operator=(const if_range_ptrs_c& other);

    int add_if_range(const if_range_t& range);
    /// Appends copies of all of another list's ranges, or of none.
    int append(const if_range_ptrs_c& other);
};

class named_if_range_c : public malloc_c {
public:
    named_if_range_c(const char* range_name, const if_range_ptrs_c& members)
        : name(range_name), ranges(members)
    {
    }

    /// Replaces the ranges by copies of `members`; 0, with the old ones kept, when memory ran out.
    int set_if_range(const if_range_ptrs_c& members);

    string_c name;
    if_range_ptrs_c ranges;
};

/// Names are compared exactly.
class named_if_range_ptrs_c : public array<named_if_range_c*, ARRAY_DELETES> {
public:
    named_if_range_c* find_named_if_range(const char* name) const;
    /// Adds a name or replaces its ranges, in its place. 0 for a null name or without memory.
    int add_named_if_range(const char* name, const if_range_ptrs_c& ranges);
    /// 0 when there is no such name.
    int del_named_if_range(const char* name);
};
