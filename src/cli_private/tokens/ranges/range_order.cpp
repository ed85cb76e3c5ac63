#include "cli_private/tokens/ranges/range_order.h"

#include "platform/interfaces/if_mask.h"
#include "platform/values/ranges.h"

#include <cstdlib>

namespace {

template <typename pair_t>
int compare_low_ends(const void* a, const void* b)
{
    const auto first = static_cast<const pair_t*>(a)->low;
    const auto second = static_cast<const pair_t*>(b)->low;
    return first < second ? -1 : first > second ? 1 : 0;
}

} // namespace

int cli_lower_integer_compare(const void* a, const void* b)
{
    return compare_low_ends<qel_int_mono_range_>(a, b);
}

int cli_lower_if_index_compare(const void* a, const void* b)
{
    return compare_low_ends<qel_uint_mono_range_>(a, b);
}

void normalize_ranges(qel_int_multi_range_& list)
{
    std::qsort(list.pairs, pairs_of(list).size(), sizeof list.pairs[0], cli_lower_integer_compare);
    cli_int_range_compact(&list);
}

void normalize_ranges(qel_intf_range_t_& list)
{
    if (list.type_mask == if_mask::bay || list.type_mask == if_mask::ext ||
        list.type_mask == if_mask::ethernet_port_channel)
        return;
    std::qsort(list.pairs, pairs_of(list).size(), sizeof list.pairs[0], cli_lower_if_index_compare);
    cli_intf_range_compact(&list);
}
