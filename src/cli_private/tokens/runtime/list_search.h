// What the three run-time lists have in common. A search that finds nothing gives the count.
#pragma once

#include "platform/log/syslog.h"

#include <cstdint>

template <typename list_t, typename predicate_t>
uint32_t first_index(const list_t& list, predicate_t wanted)
{
    uint32_t index = 0;
    while (index < list.count() && !wanted(*list[index]))
        ++index;
    return index;
}

template <typename list_t>
uint32_t index_of_name(const list_t& list, const char* name)
{
    return first_index(list, [name](const auto& element) { return element.name == name; });
}

/// The first element of a sorted list that its sort procedure holds equal to `probe`.
template <typename list_t, typename element_t>
uint32_t sorted_index(const list_t& list, element_t& probe)
{
    const auto order = list.sort_procedure();
    uint32_t low = 0;
    for (uint32_t high = list.count(); low < high;) {
        const uint32_t middle = low + (high - low) / 2;
        if (order(list[middle], &probe) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < list.count() && order(list[low], &probe) == 0 ? low : list.count();
}

/// Raises the out-of-memory warning and gives false.
inline bool report_no_memory()
{
    CLI_WARN_NO_MEMORY();
    return false;
}
