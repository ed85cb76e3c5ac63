/*
 * Maps an interface index to the mask bit of its kind and recognises ranges in interface text. The
 * type taken from the index selects the path: three types are split further by index bits, overlay
 * looks up its port type in a table of its own, and the rest go through the main table.
 */
#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/interfaces/if_index.h"

#include <cstring>
#include <span>

namespace {

struct kind_t {
    uint8_t type;
    uint64_t mask;
};

constexpr kind_t interface_kinds[] = {
    {if_type::fc, if_mask::fc},
    {if_type::gigabitethernet, if_mask::gigabitethernet},
    {if_type::mgmt, if_mask::mgmt},
    {if_type::sup_fc, if_mask::sup_fc},
    {if_type::vlan, if_mask::vlan},
    {if_type::fcip, if_mask::fcip},
    {if_type::iscsi, if_mask::iscsi},
    {if_type::svc, if_mask::svc},
    {if_type::fa, if_mask::fa},
    {if_type::fv, if_mask::fv},
    {if_type::fc_tunnel, if_mask::fc_tunnel},
    {if_type::storage_encryption, if_mask::storage_encryption},
    {if_type::sup_eth, if_mask::sup_eth},
    {if_type::ethernet_port_channel, if_mask::ethernet_port_channel},
    {if_type::tunnel, if_mask::tunnel},
    {if_type::ethernet, if_mask::ethernet},
    {if_type::vfc, if_mask::vfc},
    {if_type::remote_ethernet, if_mask::remote_ethernet},
    {if_type::io_acceleration, if_mask::io_acceleration},
    {if_type::pseudowire, if_mask::pseudowire},
    {if_type::vfi, if_mask::vfi},
    {if_type::bdi, if_mask::bdi},
    {if_type::nve, if_mask::nve},
    {if_type::loopback, if_mask::loopback},
};

// Keyed by the port type within an overlay index, not by the interface type.
constexpr kind_t overlay_kinds[] = {
    {overlay_port::overlay, if_mask::overlay}, {overlay_port::tunnel_te, if_mask::tunnel_te},
    {overlay_port::mti, if_mask::mti},         {overlay_port::glt, if_mask::glt},
    {overlay_port::nve, if_mask::nve},
};

// Three types stand for two kinds each, which these bits of the index tell apart.
constexpr uint32_t second_kind_bits = 0xF00000;
// Bits 19 to 23, or 0xF80000.
constexpr uint32_t vsan_bits = 31u << 19;

uint64_t mask_of(std::span<const kind_t> kinds, uint8_t type)
{
    for (const kind_t& kind : kinds)
        if (kind.type == type)
            return kind.mask;
    // A type outside the table has no bit.
    return 0;
}

} // namespace

uint64_t get_cliIfMask_from_ifIndex(int ifindex)
{
    const auto index = static_cast<uint32_t>(ifindex);
    switch (const uint8_t type = if_index_get_type(index)) {
    case if_type::san_port_channel:
        // One set bit among the four is enough.
        return index & second_kind_bits ? if_mask::ipc : if_mask::san_port_channel;
    case if_type::shadow_pc:
        return index & second_kind_bits ? if_mask::shadow_fabpc : if_mask::shadow_pc;
    case if_type::vsan:
        // Here the five bits must be set together: 31 in that field gives vsan, 30 gives cpp.
        return (index & vsan_bits) == vsan_bits ? if_mask::vsan : if_mask::cpp;
    case if_type::overlay:
        return mask_of(overlay_kinds, if_index_overlay_get_port_type(index));
    default:
        return mask_of(interface_kinds, type);
    }
}

int get_cli_is_range(const char* text)
{
    // Skipping to the first digit hides the hyphen of a name: `port-channel 5` gives 0,
    // `port-channel 5-7` gives 1. Without a digit the search starts at the terminator and finds
    // nothing.
    return std::strpbrk(text + std::strcspn(text, "0123456789"), ",-") != nullptr;
}
