#include "platform/interfaces/table_entry.h"

#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/system/settings.h"

#include <algorithm>
#include <map>

namespace {

// Slot and port. A third number may as well be a sub-interface, of which the inventory is silent.
constexpr int numbers_known = 2;

struct extent_t {
    int low;
    int high;
};

// By type and slot; the extent of the slots themselves is under `if_number_unread`.
using extents_t = std::map<std::pair<uint64_t, int>, extent_t>;

extents_t measure_inventory()
{
    extents_t extents;
    for (const uint32_t port : im_inventory()) {
        const if_id_t id = if_index_decode(port).value_or(if_id_t{});
        for (unsigned i = 0; i < std::min<unsigned>(id.count, numbers_known); ++i) {
            const int slot = i == 0 ? if_number_unread : static_cast<int>(id.numbers[0]);
            const int number = static_cast<int>(id.numbers[i]);
            extent_t& extent =
                extents.try_emplace({id.mask, slot}, extent_t{number, number}).first->second;
            extent = {std::min(extent.low, number), std::max(extent.high, number)};
        }
    }
    return extents;
}

const extents_t& inventory_extents()
{
    static extents_t extents;
    static std::optional<unsigned> generation;
    if (generation != cli_settings_generation()) {
        extents = measure_inventory();
        generation = cli_settings_generation();
    }
    return extents;
}

} // namespace

int cli_validate_param(uint64_t mask, const int* ids, int index, int* min, int* max)
{
    if (index < 0 || index >= numbers_known)
        return -1;
    const extents_t& extents = inventory_extents();
    const auto found = extents.find({mask, index == 0 ? if_number_unread : ids[0]});
    if (found == extents.end())
        return -1;
    *min = found->second.low;
    *max = found->second.high;
    return ids[index] == if_number_unread || (*min <= ids[index] && ids[index] <= *max) ? 0 : -1;
}
