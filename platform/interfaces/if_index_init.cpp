/*
 * Makes interface indexes from separate numbers instead of a name. The constructors fill an
 * if_id_t with the mask and numbers of their type and pass it to store, which leaves the checking
 * to if_index_encode. No ranges are kept here: the block table in if_index.cpp decides which
 * numbers a type has, so a limit is changed there.
 */
#include "platform/interfaces/if_index_init.h"

#include "platform/interfaces/if_index.h"

namespace {

// Writes `ifindex` on success alone, so a caller keeps its old value when the numbers are refused.
// The braces below give mask, numbers, count and sub in that order; the count must be spelled out,
// because the array cannot tell a given 0 from an unused slot.
int store(uint32_t* ifindex, const if_id_t& id)
{
    const uint32_t encoded = if_index_encode(id);
    if (encoded == 0)
        return if_index_invalid_value;
    *ifindex = encoded;
    return 0;
}

uint64_t overlay_mask(uint32_t port_type)
{
    switch (port_type) {
    case overlay_port::overlay:
        return if_mask::overlay;
    case overlay_port::tunnel_te:
        return if_mask::tunnel_te;
    case overlay_port::mti:
        return if_mask::mti;
    case overlay_port::glt:
        return if_mask::glt;
    case overlay_port::nve:
        return if_mask::nve;
    default:
        // No block has mask 0, so an unknown port type is refused by the encoding.
        return 0;
    }
}

} // namespace

int if_index_phy_fc_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port)
{
    return store(ifindex, {if_mask::fc, {slot, port}, 2});
}

int if_index_phy_eth_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port, uint32_t sub)
{
    // Builds a gigabitethernet index, not an ethernet one; a non-zero `sub` selects the block of
    // sub-interfaces.
    return store(ifindex, {if_mask::gigabitethernet, {slot, port}, 2, sub});
}

int if_index_phy_ethernet_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port, uint32_t sub,
                                   uint32_t third)
{
    // The count follows `third`: 1/2 with third 0 is ethernet1/2, with third 3 it is
    // ethernet1/2/3. A count of 3 with a 0 in last place would be refused, since third numbers
    // start at 1.
    return store(ifindex, {if_mask::ethernet, {slot, port, third}, third != 0 ? 3U : 2U, sub});
}

int if_index_vsan_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t processor, uint32_t vsan)
{
    // Must come before the cpp case, which has no processor 0 and would refuse these numbers. Slot
    // 31 with processor 1 is still a cpp interface.
    if (slot == if_index_vsan_slot && processor == 0)
        return store(ifindex, {if_mask::vsan, {vsan}, 1});
    return store(ifindex, {if_mask::cpp, {slot, processor, vsan}, 3});
}

int if_index_iscsi_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port)
{
    return store(ifindex, {if_mask::iscsi, {slot, port}, 2});
}

int if_index_port_channel_cli_init(uint32_t* ifindex, uint32_t channel, uint32_t sub)
{
    return store(ifindex, {if_mask::san_port_channel, {channel}, 1, sub});
}

int if_index_port_channel_cli_init_internal(uint32_t* ifindex, uint32_t channel, uint32_t subtype,
                                            uint32_t argument)
{
    // Channels 1 to 128 and 129 to 256 lie in two blocks; if_index_encode finds the right one.
    return store(ifindex, {if_mask::ipc, {channel, subtype, argument}, 3});
}

int if_index_eth_port_channel_cli_init(uint32_t* ifindex, uint32_t channel, uint32_t sub)
{
    return store(ifindex, {if_mask::ethernet_port_channel, {channel}, 1, sub});
}

int if_index_fcip_port_cli_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::fcip, {number}, 1});
}

int if_index_mgmt_sup_port_cli_init(uint32_t* ifindex, uint32_t number, uint32_t port)
{
    // The index has no place for a port, so a port other than 0 is refused instead of being
    // silently dropped.
    return port != 0 ? if_index_invalid_value : store(ifindex, {if_mask::mgmt, {number}, 1});
}

int if_index_fv_port_cli_init(uint32_t* ifindex, uint32_t module, uint32_t processor, uint32_t port)
{
    return store(ifindex, {if_mask::fv, {module, processor, port}, 3});
}

int if_index_faport_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port)
{
    return store(ifindex, {if_mask::fa, {slot, port}, 2});
}

int if_index_fcmpls_tnnl_cli_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::fc_tunnel, {number}, 1});
}

int if_index_loopback_port_cli_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::loopback, {number}, 1});
}

int if_index_vlan_port_cli_init(uint32_t* ifindex, uint32_t context, uint32_t vlan)
{
    return if_index_vlan_port_init(ifindex, context, vlan);
}

int if_index_vlan_port_init(uint32_t* ifindex, uint32_t context, uint32_t vlan)
{
    // Named fields let `sub` be skipped and stay 0. The context is the caller's and need not be
    // that of this process.
    return store(ifindex,
                 {.mask = if_mask::vlan, .numbers = {vlan}, .count = 1, .context = context});
}

int if_index_null_interface_init(uint32_t* ifindex)
{
    // The null type has the one number 0, so this gives 0x07000000.
    return store(ifindex, {if_mask::null, {0}, 1});
}

int if_index_tunnel_cli_init(uint32_t* ifindex, uint32_t context, uint32_t number)
{
    return store(ifindex,
                 {.mask = if_mask::tunnel, .numbers = {number}, .count = 1, .context = context});
}

int if_index_eth_inband_port_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::sup_eth, {number}, 1});
}

int if_index_vfc_bqo_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port, uint32_t third)
{
    // The three vfc forms differ in their count alone, and each count has its own block, so vfc1/1
    // and vfc1/1/1 get unrelated indexes.
    return store(ifindex, {if_mask::vfc, {slot, port, third}, 3});
}

int if_index_vfc_slot_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port)
{
    return store(ifindex, {if_mask::vfc, {slot, port}, 2});
}

int if_index_fc_sif_cli_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::vfc, {number}, 1});
}

int if_index_overlay_cli_init(uint32_t* ifindex, uint32_t port_type, uint32_t number)
{
    // The port type picks the mask and so the limits: nve takes 1 to 255, the others 0 to 65535.
    return store(ifindex, {overlay_mask(port_type), {number}, 1});
}

int if_index_vfc_port_channel_cli_init(uint32_t* ifindex, uint32_t channel)
{
    return store(ifindex, {if_mask::vfc_port_channel, {channel}, 1});
}

int if_index_pw_port_cli_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::pseudowire, {number}, 1});
}

int if_index_vfi_port_cli_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::vfi, {number}, 1});
}

int if_index_shadow_eth_pc_cli_init(uint32_t* ifindex, uint32_t channel, uint32_t member)
{
    return store(ifindex, {if_mask::shadow_pc, {channel, member}, 2});
}

int if_index_shadow_fabric_pc_cli_init(uint32_t* ifindex, uint32_t fabric, uint32_t channel)
{
    return store(ifindex, {if_mask::shadow_fabpc, {fabric, channel}, 2});
}

int if_index_nve_port_cli_init(uint32_t* ifindex, uint32_t number)
{
    return store(ifindex, {if_mask::nve, {number}, 1});
}

uint32_t if_index_inband_get_active_sup_priority_hi()
{
    // The type has a single interface, so the encoding cannot fail and the index is returned
    // directly.
    return if_index_encode({if_mask::sup_fc, {0}, 1});
}
