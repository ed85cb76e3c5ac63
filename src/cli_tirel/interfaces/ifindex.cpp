#include "cli_tirel/interfaces/ifindex.h"

#include "platform/interfaces/if_index.h"
#include "platform/interfaces/if_index_init.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/values/result_codes.h"

#include <cstdio>
#include <optional>
#include <utility>

#define TRACE(...) CLI_TRACE(trace_bit::parsing, __VA_ARGS__)

namespace {

int look_up_by_name(uint32_t* out, const intf_name_entry_& id)
{
    char name[64];
    std::snprintf(name, sizeof name, "%.36s%u", id.name, id.slotid);
    return if_db_str2ifindex_wrapper(name, out) == 0 ? 0 : if_index_invalid_value;
}

int construct_vfc(uint32_t* out, const intf_name_entry_& id)
{
    if (id.thirdid != 0)
        return if_index_vfc_bqo_cli_init(out, id.slotid, id.portid, id.thirdid);
    if (id.portid != 0)
        return if_index_vfc_slot_port_cli_init(out, id.slotid, id.portid);
    return if_index_fc_sif_cli_init(out, id.slotid);
}

// The status of the type's constructor; nothing for a type that has none. The constructors take
// whole numbers and refuse those that do not fit.
std::optional<int> construct(uint32_t* out, const intf_name_entry_& id, uint64_t mask)
{
    const uint32_t slot = id.slotid;
    const uint32_t port = id.portid;
    const uint32_t third = id.thirdid;
    const uint32_t sub = id.subifid;

    // clang-format off
    switch (mask) {
    case if_mask::fc:               return if_index_phy_fc_port_cli_init(out, slot, port);
    case if_mask::gigabitethernet:  return if_index_phy_eth_port_cli_init(out, slot, port, sub);
    case if_mask::vsan:             return if_index_vsan_port_cli_init(out, if_index_vsan_slot, 0, slot);
    case if_mask::iscsi:            return if_index_iscsi_port_cli_init(out, slot, port);
    case if_mask::port_channel:
    case if_mask::san_port_channel: return if_index_port_channel_cli_init(out, slot, sub);
    case if_mask::cpp:              return if_index_vsan_port_cli_init(out, slot, port, third);
    case if_mask::fcip:             return if_index_fcip_port_cli_init(out, slot);
    case if_mask::mgmt:             return if_index_mgmt_sup_port_cli_init(out, slot, port);
    case if_mask::fv:               return if_index_fv_port_cli_init(out, slot, port, third);
    case if_mask::fa:               return if_index_faport_cli_init(out, slot, port);
    case if_mask::fc_tunnel:        return if_index_fcmpls_tnnl_cli_init(out, slot);
    case if_mask::ipc:              return if_index_port_channel_cli_init_internal(out, slot, port, third);
    case if_mask::loopback:         return if_index_loopback_port_cli_init(out, slot);
    case if_mask::vlan:
    case if_mask::bdi:              return if_index_vlan_port_cli_init(out, if_index_device_context(), slot);
    case if_mask::null:             return if_index_null_interface_init(out);
    case if_mask::bay:
    case if_mask::ext:              return look_up_by_name(out, id);
    case if_mask::ethernet_port_channel: return if_index_eth_port_channel_cli_init(out, slot, sub);
    case if_mask::tunnel:           return if_index_tunnel_cli_init(out, if_index_device_context(), slot);
    case if_mask::ethernet:         return if_index_phy_ethernet_cli_init(out, slot, port, sub, third);
    case if_mask::sup_eth:          return if_index_eth_inband_port_init(out, slot);
    case if_mask::vfc:              return construct_vfc(out, id);
    case if_mask::overlay:          return if_index_overlay_cli_init(out, overlay_port::overlay, slot);
    case if_mask::tunnel_te:        return if_index_overlay_cli_init(out, overlay_port::tunnel_te, slot);
    case if_mask::mti:              return if_index_overlay_cli_init(out, overlay_port::mti, slot);
    case if_mask::glt:              return if_index_overlay_cli_init(out, overlay_port::glt, slot);
    case if_mask::vfc_port_channel: return if_index_vfc_port_channel_cli_init(out, slot);
    case if_mask::pseudowire:       return if_index_pw_port_cli_init(out, slot);
    case if_mask::vfi:              return if_index_vfi_port_cli_init(out, slot);
    case if_mask::shadow_pc:        return if_index_shadow_eth_pc_cli_init(out, slot, port);
    case if_mask::shadow_fabpc:     return if_index_shadow_fabric_pc_cli_init(out, slot, port);
    case if_mask::nve:              return if_index_nve_port_cli_init(out, slot);
    default:                        return std::nullopt;
    }
    // clang-format on
}

bool generate_end(uint32_t* ifindex, intf_name_entry_* id, uint64_t mask)
{
    const bool made = tirel_intf_ifindex_generate(ifindex, id, mask) == 0;
    TRACE("%s", made ? " successful..." : " error...");
    return made;
}

} // namespace

int tirel_intf_ifindex_generate(uint32_t* ifindex, intf_name_entry_* id, uint64_t mask)
{
    if (id->preset_ifindex != 0) {
        *ifindex = std::exchange(id->preset_ifindex, 0);
        return 0;
    }
    if (mask == if_mask::sup_fc) {
        if (id->slotid != 0 || id->portid != 0)
            return CLI_ERROR;
        *ifindex = if_index_inband_get_active_sup_priority_hi();
        return 0;
    }

    const std::optional<int> status = construct(ifindex, *id, mask);
    if (!status) {
        TRACE("Unregistered interface...\n");
        return CLI_ERROR;
    }
    if (*status == if_index_invalid_value) {
        TRACE("Invalid interface value\n");
        return CLI_ERROR;
    }
    TRACE("Generated ifindex : %x\n", *ifindex);
    return 0;
}

int tirel_intf_ine_to_ifindex(intf_name_entry_* id, uint64_t mask, uint32_t ifindex[2])
{
    TRACE("Getting lower ifindex...\n");
    if (!generate_end(&ifindex[0], id, mask))
        return CLI_ERROR;
    if (id->type == intf_id_single) {
        TRACE("Ifindex for interface only...\n");
        ifindex[1] = ifindex[0];
        return 0;
    }

    intf_name_entry_ upper_end = *id;
    uint32_t* last = intf_id_last_number(upper_end);
    if (!last) {
        TRACE("intf format error...\n");
        return CLI_ERROR;
    }
    *last = id->rangeid;
    TRACE("Getting upper ifindex...\n");
    if (!generate_end(&ifindex[1], &upper_end, mask))
        return CLI_ERROR;
    if (mask != if_mask::bay && ifindex[0] > ifindex[1])
        std::swap(ifindex[0], ifindex[1]);
    return 0;
}
