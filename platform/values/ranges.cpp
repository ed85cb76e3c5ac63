#include "platform/values/ranges.h"

#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_args.h"
#include "platform/values/text.h"

#include <utility>
#include <vector>

namespace {

// `joins(high, low)` says whether a pair that starts at `low` may go on from one that ends at
// `high`, given that nothing lies between them.
template <typename list_t, typename joins_t>
void compact(list_t& list, joins_t joins)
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

template <typename list_t>
int subtract(list_t& list, const list_t& removed)
{
    const auto pairs = pairs_of(list);
    std::vector rest(pairs.begin(), pairs.end());
    decltype(rest) next;
    for (const auto hole : pairs_of(removed)) {
        if (hole.high < hole.low)
            continue;
        for (const auto pair : rest) {
            if (pair.low < hole.low)
                next.push_back({pair.low, std::min(pair.high, hole.low - 1)});
            if (pair.high > hole.high)
                next.push_back({std::max(pair.low, hole.high + 1), pair.high});
        }
        rest.swap(next);
        next.clear();
    }
    if (rest.size() > QEL_MAX_RANGES)
        return -1;
    list.count = static_cast<uint32_t>(rest.size());
    rest.resize(QEL_MAX_RANGES);
    std::ranges::copy(rest, list.pairs);
    return 0;
}

template <typename pair_t, typename spell_t>
void append_pairs(std::string& out, std::span<const pair_t> pairs, spell_t spell)
{
    const char* separator = "";
    for (const pair_t& pair : pairs) {
        out.append(std::exchange(separator, ",")).append(spell(pair.low));
        if (pair.high != pair.low)
            out.append("-").append(spell(pair.high));
    }
}

void append_interfaces(std::string& out, uint32_t low, uint32_t high, uint64_t type_mask)
{
    out += if_index_name(low, type_mask);
    if (high == low)
        return;
    const std::string last = if_index_name(high, type_mask);
    out.append("-").append(last, last.find_last_not_of("0123456789") + 1);
}

} // namespace

void cli_int_range_compact(qel_int_multi_range_* list)
{
    compact(*list, [](int32_t, int32_t) { return true; });
}

void cli_intf_range_compact(qel_intf_range_t_* list)
{
    compact(*list, if_index_same_run);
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

void append_range_text(std::string& out, const qel_intf_range_t_& list)
{
    const char* separator = "";
    for (const auto& pair : pairs_of(list))
        append_interfaces(out.append(std::exchange(separator, ",")), pair.low, pair.high,
                          list.type_mask);
}

void append_range_text(std::string& out, const qel_intf_t_& interface)
{
    const std::string name = if_index_name(interface.ifindex, interface.type_mask);
    out += name.empty() ? get_text_field(interface.name) : name;
}

void append_range_text(std::string& out, const if_range_t& range)
{
    const uint64_t type_mask = media_to_mask(static_cast<unsigned>(range.media));
    const char* separator = "";
    for (const if_index_run_t& run : if_range_runs(range))
        append_interfaces(out.append(std::exchange(separator, ",")), run.first, run.last,
                          type_mask);
}
