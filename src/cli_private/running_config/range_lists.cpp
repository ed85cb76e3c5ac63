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

/// How the members of one kind of list run on, and how some are taken out.
template <typename list_t>
struct list_kind_t {
    bool (*runs_on)(uint32_t high, uint32_t low);
    int (*subtract)(list_t* list, const list_t* removed);
};

constexpr list_kind_t<qel_int_multi_range_> numbers{numbers_run_on, cli_int_range_subtract};
constexpr list_kind_t<qel_hex_multi_range_> hex_numbers{numbers_run_on, cli_hex_range_subtract};
constexpr list_kind_t<qel_intf_range_t_> interfaces{if_index_same_run, cli_intf_range_subtract};

/// Calls `use` with the kind of list that `tlv` holds; false for any other value.
template <typename use_t>
bool with_kind_of(const tlv_c& tlv, use_t use)
{
    switch (tlv.type) {
    case tlv_type::integer_list:
    case tlv_type::vsan_list:
    case tlv_type::bridge_domain_list:
        return use(numbers);
    case tlv_type::hex_list:
        return use(hex_numbers);
    case tlv_type::interface_range:
        return use(interfaces);
    default:
        return false;
    }
}

} // namespace

bool cli_join_range_list(tlv_c& stored, const tlv_c& added)
{
    return stored.type == added.type &&
           with_kind_of(stored, [&]<typename list_t>(const list_kind_t<list_t>& kind) {
               return join<list_t>(stored, added, kind.runs_on);
           });
}

bool cli_leave_range_list(tlv_c& stored, const tlv_c& removed)
{
    return stored.type == removed.type &&
           with_kind_of(stored, [&]<typename list_t>(const list_kind_t<list_t>& kind) {
               return leave<list_t>(stored, removed, kind.subtract);
           });
}

bool cli_range_list_is_empty(const tlv_c& list)
{
    return with_kind_of(list, [&]<typename list_t>(const list_kind_t<list_t>&) {
        return list_in<list_t>(list) && list_in<list_t>(list)->count == 0;
    });
}
