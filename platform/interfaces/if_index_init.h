// One constructor of interface indexes for each interface type. Each stores the index and gives 0,
// or gives `if_index_invalid_value` for numbers that the type does not have. An absent optional
// number (`sub`, `third`) is 0.
#pragma once

#include <cstdint>

// Returned with the caller's index left unchanged.
constexpr int if_index_invalid_value = 14;

/// The slot of `if_index_vsan_port_cli_init` that, with processor 0, makes a VSAN interface.
constexpr uint32_t if_index_vsan_slot = 31;

int if_index_phy_fc_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port);
// Slots go from 1 to 64 and ports from 1 to 48, with or without `sub`.
int if_index_phy_eth_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port, uint32_t sub);
// With both `sub` and `third` given, ports stop at 16; otherwise they go up to 128. So 1/17/1 is
// accepted, but 1/17/1 with sub 5 is not.
int if_index_phy_ethernet_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port, uint32_t sub,
                                   uint32_t third);
// Outside the VSAN case the processor must be 1 and the slot 1 to 64; `vsan` is 1 to 4094 in both
// cases.
int if_index_vsan_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t processor,
                                uint32_t vsan);
int if_index_iscsi_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port);
// Channels go up to 4096, but only up to 240 when `sub` is given.
int if_index_port_channel_cli_init(uint32_t* ifindex, uint32_t channel, uint32_t sub);
// Channels are 1 to 256, subtypes 0 to 15 and arguments 0 to 4095.
int if_index_port_channel_cli_init_internal(uint32_t* ifindex, uint32_t channel, uint32_t subtype,
                                            uint32_t argument);
int if_index_eth_port_channel_cli_init(uint32_t* ifindex, uint32_t channel, uint32_t sub);
int if_index_fcip_port_cli_init(uint32_t* ifindex, uint32_t number);
// `number` is 0 to 15 and `port` must be 0.
int if_index_mgmt_sup_port_cli_init(uint32_t* ifindex, uint32_t number, uint32_t port);
int if_index_fv_port_cli_init(uint32_t* ifindex, uint32_t module, uint32_t processor,
                              uint32_t port);
int if_index_faport_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port);
int if_index_fcmpls_tnnl_cli_init(uint32_t* ifindex, uint32_t number);
int if_index_loopback_port_cli_init(uint32_t* ifindex, uint32_t number);
// The same as if_index_vlan_port_init, to which it forwards.
int if_index_vlan_port_cli_init(uint32_t* ifindex, uint32_t context, uint32_t vlan);
// The context is 0 to 255, and one VLAN has a different index in each.
int if_index_vlan_port_init(uint32_t* ifindex, uint32_t context, uint32_t vlan);
int if_index_null_interface_init(uint32_t* ifindex);
int if_index_tunnel_cli_init(uint32_t* ifindex, uint32_t context, uint32_t number);
int if_index_eth_inband_port_init(uint32_t* ifindex, uint32_t number);
// Three numbers of 1 to 255 each; the two-number form has the same limits.
int if_index_vfc_bqo_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port, uint32_t third);
int if_index_vfc_slot_port_cli_init(uint32_t* ifindex, uint32_t slot, uint32_t port);
// The single-number vfc form, 1 to 8192.
int if_index_fc_sif_cli_init(uint32_t* ifindex, uint32_t number);
// `port_type` is a value of overlay_port; one without a type behind it is refused.
int if_index_overlay_cli_init(uint32_t* ifindex, uint32_t port_type, uint32_t number);
int if_index_vfc_port_channel_cli_init(uint32_t* ifindex, uint32_t channel);
int if_index_pw_port_cli_init(uint32_t* ifindex, uint32_t number);
int if_index_vfi_port_cli_init(uint32_t* ifindex, uint32_t number);
// The channel comes first, up to 4096, then the member, up to 256; the fabric variant puts its 1
// to 4096 channel second.
int if_index_shadow_eth_pc_cli_init(uint32_t* ifindex, uint32_t channel, uint32_t member);
int if_index_shadow_fabric_pc_cli_init(uint32_t* ifindex, uint32_t fabric, uint32_t channel);
int if_index_nve_port_cli_init(uint32_t* ifindex, uint32_t number);

/// The index of the active supervisor's inband interface.
uint32_t if_index_inband_get_active_sup_priority_hi();
