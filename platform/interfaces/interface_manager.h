// The interface manager: which interfaces the switch has, and the state of each.
//
// The ports come from the setting "interfaces", a list of names and ranges such as "ethernet1/1-8,
// mgmt0" (by default "ethernet1/1-48, ethernet2/1-48, mgmt0"); every other interface exists from
// `im_create_if` to `im_delete_if`. State is shared by all the processes of a switch, and a query
// costs no system call. Functions that give a status give 0 for success.
#pragma once

#include <cstdint>
#include <vector>

/// The shared state; a switch that starts afresh starts without it.
constexpr char im_state_path[] = "/var/run/interfaces.state";

/// The manager's descriptor of an existing interface; 0 is none.
using im_iod_t = uint32_t;

constexpr uint32_t im_layer_switched = 2;
constexpr uint32_t im_layer_routed = 3; ///< what an interface starts as

constexpr int im_error_no_interface = 0x40290001;
constexpr int im_error_unavailable = 0x40290002; ///< the shared state is out of reach or full

/// Attaches this process to the shared state. The other functions do so on first use.
int im_ext_sbcr_init(int = 0, int = 0, const char* client = "cli");

im_iod_t im_get_if_by_name(const char* name);
int im_get_ifindex_frm_iod(im_iod_t iod, uint32_t* ifindex);
/// The canonical name, valid until the next call; null when there is no such interface.
const char* im_get_if_name(im_iod_t iod);
uint32_t im_get_if_layermode(im_iod_t iod);

bool im_if_exists(uint32_t ifindex);
/// The ports of the inventory, by ascending index.
const std::vector<uint32_t>& im_inventory();
/// Every existing interface, by ascending index.
std::vector<uint32_t> im_all_interfaces();

/// Gives 0 and the index of the existing interface that has this name, or was given it by the
/// settings.
int if_db_str2ifindex_wrapper(const char* name, uint32_t* ifindex);

/// One question of a list query. `status` is non-zero for a port that the switch does not have; an
/// interface that is yet to be created answers with what it will start as.
struct im_query_t {
    uint32_t ifindex = 0;
    int status = 0;
    uint32_t answer = 0;
};
/// Answers `im_layer_switched` or `im_layer_routed`.
int im_get_ifindex_layermode_list(im_query_t* queries, unsigned count);
/// Answers 1 for a point-to-point and 0 for a broadcast link.
int im_get_ifindex_p2p_mode_list(im_query_t* queries, unsigned count);

struct pcm_membership_t {
    uint32_t port_channel = 0; ///< its index; 0 when the port is in none
};
int pcm_get_pc_for_port(uint32_t ifindex, pcm_membership_t* membership);

/// A component instance marks the interfaces that it runs on with its extension: the data word of
/// its registration, which is below `im_max_extensions`.
constexpr uint32_t im_max_extensions = 24;
bool im_is_extension_set(im_iod_t iod, uint32_t extension);
int im_set_extension(uint32_t ifindex, uint32_t extension, bool on);

// For the component that owns the interfaces. A setter creates an interface that is not a port.

int im_create_if(uint32_t ifindex);
/// Forgets an interface's state. A port goes on existing, as it started.
int im_delete_if(uint32_t ifindex);
int im_set_if_layermode(uint32_t ifindex, uint32_t layer_mode);
int im_set_if_p2p_mode(uint32_t ifindex, bool point_to_point);
/// Puts a port into the port channel with that index, or into none for 0.
int pcm_set_pc_for_port(uint32_t ifindex, uint32_t port_channel);
