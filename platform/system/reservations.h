// The VLANs that the switch keeps for itself, and the bridge domains that may be used.
//
// Each set is a setting that holds a list such as "100-199,4094"; "NAME.N" takes its place in
// device context N. A query gives 0, or -1 and an empty set when the setting is malformed.
#pragma once

#include "platform/values/id_bitset.h"

/// "reserved_vlans", none by default: for this process's context, and for a given one.
int vlan_get_rsvd_vlans2_local(vlan_bitset_t* reserved);
int vlan_get_dyn_rsvd_vlans(vlan_bitset_t* reserved, uint32_t context);

/// "bridge_domains", all by default: those allocated to the context.
int bd_mgr_get_bd_range_allocation(uint32_t context, sw_bd_bitset_t* allocated);

/// "fabric_bridge_domains", none by default: those that the fabric keeps.
int bd_mgr_get_fabric_bd_range_allocation(uint32_t context, sw_bd_bitset_t* allocated);
