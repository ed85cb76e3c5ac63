#include "platform/runtime/slots.h"

#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <cerrno>

namespace {

constexpr int highest_possible_slot = 255;

std::vector<int> slots_of(std::string_view setting, std::string_view otherwise)
{
    std::vector<int> slots;
    for (const std::string_view word : text_split(cli_setting(setting, otherwise), " ,"))
        slots.push_back(text_to_number<int>(word).value_or(0));
    return slots;
}

bool is_slot(long slot)
{
    return slot >= 1 && slot <= pdb_get_max_slot();
}

} // namespace

int pdb_get_max_slot()
{
    return static_cast<int>(
        std::clamp<long>(cli_setting_number("slots", 4), 1, highest_possible_slot));
}

int get_platform_info(platform_info_t* info)
{
    const std::vector<int> slots = slots_of("supervisor_slots", "3 4");
    if (slots.empty() || slots.size() > 2 || !std::ranges::all_of(slots, is_slot))
        return EINVAL;
    *info = {{slots.front(), slots.back()}};
    return 0;
}

int get_active_sup_slot_num(int* slot)
{
    platform_info_t info{};
    get_platform_info(&info);
    const long active = cli_setting_number("active_slot", info.supervisor_slots[0]);
    if (!is_slot(active))
        return EINVAL;
    *slot = static_cast<int>(active) - 1;
    return 0;
}

bool platform_slot_is_empty(int slot)
{
    return !is_slot(slot) || std::ranges::count(slots_of("empty_slots", ""), slot) > 0;
}
