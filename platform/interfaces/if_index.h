// Interface indexes: the 32-bit numbers by which components know interfaces.
//
// An index is never 0 and counts upwards with the last number of the name: ethernet1/2 is
// ethernet1/1 plus one, and ethernet1/1.6 is ethernet1/1.5 plus one. Interfaces that differ only in
// their last number form a run; a range is a stretch of one run.
#pragma once

#include "platform/interfaces/if_mask.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// What `if_index_get_type` gives.
namespace if_type {
enum : uint8_t {
    unknown = 0,
    fc = 1,
    gigabitethernet = 2,
    san_port_channel = 4, // and internal port channels, whose index has a bit of 0xF00000
    mgmt = 5,
    sup_fc = 6,
    null = 7,
    vsan = 8, // and cpp interfaces, whose index has not 31 in bits 19 to 23
    vlan = 9,
    fcip = 10,
    iscsi = 11,
    svc = 12,
    fa = 13,
    fv = 14,
    fc_tunnel = 15,
    storage_encryption = 18,
    sup_eth = 21,
    ethernet_port_channel = 22,
    tunnel = 24,
    ethernet = 26,
    vfc = 30,
    remote_ethernet = 31,
    io_acceleration = 33,
    overlay = 34,
    vfc_port_channel = 40,
    pseudowire = 46,
    vfi = 47,
    shadow_pc = 48, // and shadow fabric port channels, whose index has a bit of 0xF00000
    bdi = 55,
    nve = 73,
    loopback = 254,
};
}

/// What `if_index_overlay_get_port_type` gives.
namespace overlay_port {
enum : uint8_t { overlay = 1, tunnel_te = 2, mti = 3, glt = 5, nve = 7 };
}

/// An interface by the parts of its name.
struct if_id_t {
    uint64_t mask = 0;                 ///< the one bit of its type
    std::array<uint32_t, 3> numbers{}; ///< those between the slashes
    unsigned count = 0;                ///< how many of them it has
    uint32_t sub = 0;                  ///< the number after the dot; 0 without
    uint32_t context = 0;              ///< device context; counts for VLANs and tunnels only
};

/// The index of an interface; 0 when its type has no such name.
uint32_t if_index_encode(const if_id_t& id);
std::optional<if_id_t> if_index_decode(uint32_t ifindex);

uint8_t if_index_get_type(uint32_t ifindex);
uint8_t if_index_overlay_get_port_type(uint32_t ifindex);
/// Gives 0 and the VLAN of a VLAN or bridge-domain interface, else non-zero and VLAN 0.
int if_index_vlan_get_vlan(uint32_t ifindex, uint32_t* vlan);
/// The interface that carries a sub-interface; any other interface is its own parent.
uint32_t if_index_get_parent(uint32_t ifindex);
/// Whether the interface is a piece of hardware, rather than made by configuring it.
bool if_index_is_physical(uint32_t ifindex);

/// Whether two interfaces differ in nothing but their last number.
bool if_index_same_run(uint32_t a, uint32_t b);
/// The number of members of a range; 0 when the two are not the ends of one.
uint32_t if_index_get_num_ports_in_if_index_range(uint32_t low, uint32_t high);
/// Member `n`, counted from 0; 0 when the range has no such member.
uint32_t if_index_get_if_index_in_range(uint32_t low, uint32_t high, uint32_t n);

/// The canonical name, "ethernet1/1"; empty for a number that is no index. Bridge-domain
/// interfaces are given VLAN indexes by the parser, so `type_mask`, when known, tells them apart.
std::string if_index_name(uint32_t ifindex, uint64_t type_mask = 0);
/// The keyword of a type's canonical names; empty for a type that has none.
std::string_view if_index_keyword(uint64_t type_mask);
/// Writes the canonical name as snprintf does, and gives its length.
int snprintf_if_index(char* buffer, size_t size, uint32_t ifindex);

/// The index that a name stands for, whether or not the interface exists; 0 for a bad name. Letter
/// case does not count, the type may be abbreviated, and blanks may follow it.
uint32_t if_index_from_name(std::string_view name);
/// Gives non-zero and the index of the named interface, or of the first one of a range or list.
int qel_interface_name_to_ifindex(const char* name, uint32_t* ifindex);

/// The device context of this process: `SYSMGR_KVU_ID` as a decimal number, 1 when it is not set.
uint32_t if_index_device_context();
