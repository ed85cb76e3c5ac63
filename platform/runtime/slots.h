// The slots of the chassis. They are settings: "slots" (the highest slot), "supervisor_slots" (two
// numbers), "active_slot" and "empty_slots". Slots count from 1 but where said otherwise.
#pragma once

#include <cstdint>

struct platform_info_t {
    int supervisor_slots[2];
};

int pdb_get_max_slot();
/// Both return 0, or a platform status when the settings make no sense.
int get_platform_info(platform_info_t* info);
/// Gives the slot counted from 0.
int get_active_sup_slot_num(int* slot);
bool platform_slot_is_empty(int slot);

/// The words that address a card.
namespace cmd_node {
constexpr uint32_t local = 0xfe000000;
constexpr uint32_t supervisor_card = 1;
constexpr uint32_t line_card = 2;

constexpr uint32_t in_slot(int slot, uint32_t card)
{
    return (static_cast<uint32_t>(slot) & 0xff) << 8 | card;
}
constexpr uint32_t supervisor(bool active, int device_context)
{
    return local | (static_cast<uint32_t>(device_context - 1) & 0xff) << 16 | (active ? 1 : 2);
}
/// The slot that a word names, 0 when it names a card by its role.
constexpr int slot_of(uint32_t node)
{
    return (node & local) == local ? 0 : static_cast<int>(node >> 8 & 0xff);
}
} // namespace cmd_node
