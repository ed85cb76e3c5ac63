// Working with lists of ranges.
#pragma once

#include "platform/values/range_records.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>

/// The pairs in use of any of the list records; a count beyond the record's room is cut.
template <typename list_t>
auto pairs_of(list_t& list)
{
    return std::span(list.pairs, std::min<size_t>(list.count, QEL_MAX_RANGES));
}

/// Appends a pair to any of the list records; false when it is full.
template <typename list_t, typename value_t>
bool append_pair(list_t& list, value_t low, value_t high)
{
    if (list.count >= QEL_MAX_RANGES)
        return false;
    list.pairs[list.count++] = {low, high};
    return true;
}

/// Merges the overlapping and adjacent pairs of a list that is sorted by low value. `joins(high,
/// low)` says whether a pair that starts at `low` may go on from one that ends at `high`, given
/// that nothing lies between them.
template <typename list_t, typename joins_t>
void compact_pairs(list_t& list, joins_t joins)
{
    const auto pairs = pairs_of(list);
    uint32_t kept = 0;
    for (const auto pair : pairs) {
        auto* last = kept != 0 ? &pairs[kept - 1] : nullptr;
        if (last &&
            (pair.low <= last->high || (pair.low - 1 == last->high && joins(last->high, pair.low))))
            last->high = std::max(last->high, pair.high);
        else
            pairs[kept++] = pair;
    }
    std::ranges::fill(pairs.subspan(kept), typename decltype(pairs)::value_type{});
    list.count = kept;
}

/// Merges the overlapping and adjacent pairs of a list that is sorted by low value.
void cli_int_range_compact(qel_int_multi_range_* list);

/// Likewise for interfaces. The last port of a slot is not adjacent to the first of the next.
/// Defined in interfaces/, which alone can tell ports apart.
void cli_intf_range_compact(qel_intf_range_t_* list);

/// Takes the members of `removed` out of `list`, keeping its order. Gives 0, or -1 with the list
/// unchanged when what remains needs more pairs than the record holds.
int cli_int_range_subtract(qel_int_multi_range_* list, const qel_int_multi_range_* removed);
int cli_intf_range_subtract(qel_intf_range_t_* list, const qel_intf_range_t_* removed);
int cli_hex_range_subtract(qel_hex_multi_range_* list, const qel_hex_multi_range_* removed);

/// The size of a list as an argument's value. Lists travel whole, whatever their count.
inline size_t qel_get_int_list_size(const qel_int_multi_range_* list)
{
    return sizeof *list;
}
inline size_t qel_get_intf_list_size(const qel_intf_range_t_* list)
{
    return sizeof *list;
}

/// Stores pair number `position`; the count is the caller's. Gives -1 for a position without room.
int populate_intf_range(qel_intf_range_t_* list, unsigned position, uint32_t low, uint32_t high);

/// A list of the one interface.
qel_intf_range_t_ intf_range_of(uint32_t ifindex);

/// Each appends the value as command text that parses back to it: "3-5,7", "0x10-0x1f",
/// "ethernet1/1-4,ethernet2/1".
void append_range_text(std::string& out, std::span<const qel_int_mono_range_> pairs);
void append_range_text(std::string& out, std::span<const qel_uint_mono_range_> pairs, bool hex);
/// The interface forms are defined in interfaces/, which alone can name an interface.
void append_range_text(std::string& out, const qel_intf_range_t_& list);
void append_range_text(std::string& out, const qel_intf_t_& interface);
void append_range_text(std::string& out, const if_range_t& range);
