#pragma once

// The demo: a small component in a process of its own, and a model for writing one. Its commands
// are defined in definitions/demo.cli. It keeps nothing on disk: the CLI server holds its
// configuration, and gives it back each time the component says that it is ready.

#include "platform/runtime/component.h"

#include <map>

struct interface_t {
    std::string description;
    std::string address;
    int access_vlan = 1;
    int channel_group = 0;
    bool shut_down = false;
    bool switched = false;
};

/// Rules in the order they were given, each found without a search.
struct access_list_t {
    std::map<uint64_t, std::string> rules;
    std::map<std::string, uint64_t> positions;
    uint64_t next_position = 0;
};

struct demo_t {
    std::string hostname = "switch";
    std::map<std::string, std::string> password_hashes; ///< by user
    std::string peer_key;                               ///< encrypted
    std::map<std::string, access_list_t> access_lists;
    std::map<int, std::string> vlan_names;
    std::map<uint32_t, interface_t> interfaces; ///< by index
    std::map<std::string, int> line_lengths;
};

void register_config_commands(demo_t& demo);
void register_show_commands(demo_t& demo);

/// Registers a function that takes the demo's state where the runtime passes a context.
template <int (*Handler)(demo_t&, _cli_data_t*)>
void register_command(const char* name, demo_t& demo)
{
    cli_register_cmd(
        name,
        [](_cli_data_t* data, void* context) {
            return Handler(*static_cast<demo_t*>(context), data);
        },
        &demo);
}

// The members of a list argument; none when the command does not have it.
std::vector<uint32_t> interfaces_in(const _cli_data_t* data, const char* label);
std::vector<int> vlans_in(const _cli_data_t* data, const char* label);
