// Turns a parsed command into the parameter block that handler functions receive.
#pragma once

#include "cli_private/common/attributes.h"
#include "qel/params.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class command_token_data_c;
class tlv_c;
class tlv_ptrs_c;

// Names the handler of a command. Handler objects and the platform's command front-end are built
// apart from this library and read the exported g_eol_node at these offsets, so its layout is
// fixed to the byte; what lies between the fields is reserved and stays zero.
struct eol_node_t {
    uint8_t reserved_head[208];
    char funcid[48];
    char lib[24]; // the module; its file is "lib%s.so"
    uint8_t reserved_middle[50];
    uint16_t msg_type; // the low half of the command's legacy message type
    uint32_t flags;    // the command's main attribute word
    uint8_t reserved_tail[664];

    bool has(attribute which) const { return (flags & attribute_set_t::mask(which)) != 0; }
};
static_assert(offsetof(eol_node_t, funcid) == 208 && offsetof(eol_node_t, lib) == 256);
static_assert(offsetof(eol_node_t, msg_type) == 330 && offsetof(eol_node_t, flags) == 332);
static_assert(sizeof(eol_node_t) == 1000);

// The handler of the command for which a block was made last.
extern eol_node_t g_eol_node;

// The shell's own message queue, as given to tamber_parser_set_q.
extern int qel_zeq_q_handle;

// Makes the block and fills g_eol_node. `line` and `mode` may be null. Null when memory runs out,
// and, after a message, when the command has more than QEL_MAX_ARGS arguments.
param_info_cpp_* create_legacy_param(tlv_ptrs_c& args, command_token_data_c& command,
                                     const char* line, const char* mode);

// Closes the block's transport endpoint and frees it with its arguments. Null is ignored.
void delete_legacy_param(param_info_cpp_* block);

struct legacy_param_deleter_t {
    void operator()(param_info_cpp_* block) const { delete_legacy_param(block); }
};
using legacy_param_ptr = std::unique_ptr<param_info_cpp_, legacy_param_deleter_t>;

// Sets `no_form` and `mode`, and appends the arguments from index `first` on. Returns 0, or -1
// when they do not all fit.
int add_param_args_to_pinfo(tlv_ptrs_c& args, command_token_data_c& command, param_info_cpp_* block,
                            int first);

void tlv_to_param_arg(param_arg_* arg, tlv_c* tlv);

extern "C" {

// 1 when an interface text holds a list or a range: a ',' or '-' after its first digit.
int get_cli_is_range(const char* text);

// The interface-type bit of an ifindex; 0 for a type that has none.
uint64_t get_cliIfMask_from_ifIndex(int ifindex);

// A transport endpoint for a handler; usable when above 0.
int open_cli_zeq_handle();
void close_cli_zeq_handle(int handle);

void tamber_parser_set_q(int handle);
}
