#include "cli_private/running_config/range_lists.h"

#include "platform/interfaces/if_index.h"
#include "platform/values/ranges.h"

#include <algorithm>
#include <vector>

namespace {

/// The record of a list, when `tlv` holds one whole.
template <typename list_t>
const list_t* list_in(const tlv_c& tlv)
{
    const auto* list = tlv.as<list_t>();
    return list && tlv.length() == sizeof(list_t) && list->count <= QEL_MAX_RANGES ? list : nullptr;
}

bool numbers_run_on(uint32_t, uint32_t)
{
    return true;
}

// `runs_on(high, low)`: whether a pair that starts at `low` goes on from one that ends at `high`,
// given that nothing lies between them.
template <typename list_t>
bool join(tlv_c& stored, const tlv_c& added, bool (*runs_on)(uint32_t, uint32_t))
{
    const list_t* old = list_in<list_t>(stored);
    const list_t* more = list_in<list_t>(added);
    if (!old || !more)
        return false;
    if constexpr (requires { old->type_mask; })
        if (old->type_mask != more->type_mask)
            return false;
    using pair_t = std::remove_cvref_t<decltype(old->pairs[0])>;
    std::vector<pair_t> pairs(old->pairs, old->pairs + old->count);
    pairs.insert(pairs.end(), more->pairs, more->pairs + more->count);
    std::ranges::sort(pairs, {}, &pair_t::low);

    std::vector<pair_t> joined;
    for (const pair_t pair : pairs) {
        pair_t* last = joined.empty() ? nullptr : &joined.back();
        if (last && (pair.low <= last->high ||
                     (static_cast<int64_t>(pair.low) - 1 == last->high &&
                      runs_on(static_cast<uint32_t>(last->high), static_cast<uint32_t>(pair.low)))))
            last->high = std::max(last->high, pair.high);
        else
            joined.push_back(pair);
    }
    if (joined.size() > QEL_MAX_RANGES)
        return false;
    list_t list = *old;
    std::ranges::fill(list.pairs, pair_t{});
    std::ranges::copy(joined, list.pairs);
    list.count = static_cast<uint32_t>(joined.size());
    stored.replace_val(&list, sizeof list);
    return true;
}

template <typename list_t>
bool leave(tlv_c& stored, const tlv_c& removed, int (*subtract)(list_t*, const list_t*))
{
    const list_t* old = list_in<list_t>(stored);
    const list_t* gone = list_in<list_t>(removed);
    if (!old || !gone)
        return false;
    list_t list = *old;
    if (subtract(&list, gone) != 0)
        return false;
    stored.replace_val(&list, sizeof list);
    return true;
}

bool holds_numbers(const tlv_c& tlv)
{
    return tlv.type == tlv_type::integer_list || tlv.type == tlv_type::vsan_list ||
           tlv.type == tlv_type::bridge_domain_list;
}

} // namespace

bool cli_join_range_list(tlv_c& stored, const tlv_c& added)
{
    if (stored.type != added.type)
        return false;
    if (holds_numbers(stored))
        return join<qel_int_multi_range_>(stored, added, numbers_run_on);
    if (stored.type == tlv_type::hex_list)
        return join<qel_hex_multi_range_>(stored, added, numbers_run_on);
    if (stored.type == tlv_type::interface_range)
        return join<qel_intf_range_t_>(stored, added, if_index_same_run);
    return false;
}

bool cli_leave_range_list(tlv_c& stored, const tlv_c& removed)
{
    if (stored.type != removed.type)
        return false;
    if (holds_numbers(stored))
        return leave<qel_int_multi_range_>(stored, removed, cli_int_range_subtract);
    if (stored.type == tlv_type::hex_list)
        return leave<qel_hex_multi_range_>(stored, removed, cli_hex_range_subtract);
    if (stored.type == tlv_type::interface_range)
        return leave<qel_intf_range_t_>(stored, removed, cli_intf_range_subtract);
    return false;
}

bool cli_range_list_is_empty(const tlv_c& list)
{
    const auto empty = [&]<typename list_t>(const list_t*) {
        return list_in<list_t>(list) && list_in<list_t>(list)->count == 0;
    };
    if (holds_numbers(list))
        return empty(static_cast<const qel_int_multi_range_*>(nullptr));
    if (list.type == tlv_type::hex_list)
        return empty(static_cast<const qel_hex_multi_range_*>(nullptr));
    if (list.type == tlv_type::interface_range)
        return empty(static_cast<const qel_intf_range_t_*>(nullptr));
    return false;
}
