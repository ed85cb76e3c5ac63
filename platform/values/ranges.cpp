/*
 * Subtracts, compacts, fills and prints lists of ranges. One template does the subtraction for all
 * three list records and another the printing for signed and unsigned pairs, so the public
 * functions mostly choose types and spelling.
 */
#include "platform/values/ranges.h"

#include "platform/values/text.h"

#include <utility>
#include <vector>

namespace {

// Cuts each hole in turn out of what the earlier ones left. A pair yields up to two pieces: 1-10
// without 4-6 leaves 1-3 and 7-10.
template <typename list_t>
int subtract(list_t& list, const list_t& removed)
{
    const auto pairs = pairs_of(list);
    std::vector rest(pairs.begin(), pairs.end());
    decltype(rest) next;
    for (const auto hole : pairs_of(removed)) {
        // A reversed hole holds nothing. Taken as a real one, 6-4 would split 1-10 into 1-5 and
        // 5-10.
        if (hole.high < hole.low)
            continue;
        for (const auto pair : rest) {
            // The comparisons keep `hole.low - 1` and `hole.high + 1` from wrapping at the ends of
            // the type. A pair that misses the hole passes whole through one branch.
            if (pair.low < hole.low)
                next.push_back({pair.low, std::min(pair.high, hole.low - 1)});
            if (pair.high > hole.high)
                next.push_back({std::max(pair.low, hole.high + 1), pair.high});
        }
        rest.swap(next);
        next.clear();
    }
    // Checked before the first write, so a failure leaves the list as it was.
    if (rest.size() > QEL_MAX_RANGES)
        return -1;
    list.count = static_cast<uint32_t>(rest.size());
    // Padding with zero pairs overwrites old entries beyond the new count.
    rest.resize(QEL_MAX_RANGES);
    std::ranges::copy(rest, list.pairs);
    return 0;
}

template <typename pair_t, typename spell_t>
void append_pairs(std::string& out, std::span<const pair_t> pairs, spell_t spell)
{
    const char* separator = "";
    for (const pair_t& pair : pairs) {
        // The exchange yields the empty text once and a comma from then on.
        out.append(std::exchange(separator, ",")).append(spell(pair.low));
        if (pair.high != pair.low)
            out.append("-").append(spell(pair.high));
    }
}

} // namespace

void cli_int_range_compact(qel_int_multi_range_* list)
{
    // Any adjacent integers may join, so 1-3 and 4-6 become 1-6.
    compact_pairs(*list, [](int32_t, int32_t) { return true; });
}

int cli_int_range_subtract(qel_int_multi_range_* list, const qel_int_multi_range_* removed)
{
    return subtract(*list, *removed);
}

int cli_intf_range_subtract(qel_intf_range_t_* list, const qel_intf_range_t_* removed)
{
    return subtract(*list, *removed);
}

int cli_hex_range_subtract(qel_hex_multi_range_* list, const qel_hex_multi_range_* removed)
{
    return subtract(*list, *removed);
}

int populate_intf_range(qel_intf_range_t_* list, unsigned position, uint32_t low, uint32_t high)
{
    if (position >= QEL_MAX_RANGES)
        return -1;
    list->pairs[position] = {low, high};
    return 0;
}

qel_intf_range_t_ intf_range_of(uint32_t ifindex)
{
    qel_intf_range_t_ list{};
    populate_intf_range(&list, 0, ifindex, ifindex);
    // populate_intf_range leaves the count alone, so it is set here.
    list.count = 1;
    return list;
}

void append_range_text(std::string& out, std::span<const qel_int_mono_range_> pairs)
{
    append_pairs(out, pairs, [](int32_t value) { return std::to_string(value); });
}

void append_range_text(std::string& out, std::span<const qel_uint_mono_range_> pairs, bool hex)
{
    append_pairs(out, pairs, [hex](uint32_t value) {
        return hex ? text_format("0x%x", value) : std::to_string(value);
    });
}
