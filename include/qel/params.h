/* The parameter block: a parsed command and the state of the session that typed it, as handlers,
 * verification functions and completion hooks receive them. */
#pragma once

#include "qel/uri.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What an argument is (`type` and `subtype` of param_arg_), and what its `value` points at. */
enum {
    QEL_ARG_KEYWORD = 0, /* no value; also any kind that has no code of its own */
    QEL_ARG_STRING = 1,  /* terminated text */
    QEL_ARG_URI = 4,     /* uri_info_t */
    QEL_ARG_HOST_NAME = 8,
    QEL_ARG_USER_DEFINED = 32,
    QEL_ARG_FLOAT = 64,
    QEL_ARG_BRIDGE_DOMAIN = 128,
    QEL_ARG_BRIDGE_DOMAIN_LIST = 256,

    QEL_ARG_IPV4_ADDRESS = 0x40000001, /* four bytes, most significant first */
    QEL_ARG_IPV4 = 0x40000002,         /* qel_address_t; as a subtype of a text, dotted decimal */
    QEL_ARG_IPV6 = 0x40000004,         /* qel_address_t */
    QEL_ARG_HOST = 0x40000008,         /* text; the subtype is QEL_ARG_IPV4 or QEL_ARG_HOST_NAME */

    QEL_ARG_INTEGER = 0x40100001, /* int32_t; also the value of an enumeration item */
    QEL_ARG_INTEGER_RANGE = 0x40100002,
    QEL_ARG_HEX = 0x40100004,
    QEL_ARG_INTEGER_LIST = 0x40100008,
    QEL_ARG_HEX_RANGE = 0x40100010,
    QEL_ARG_UNSIGNED = 0x40100020, /* also durations and dates */
    QEL_ARG_UNSIGNED_RANGE = 0x40100040,
    QEL_ARG_HEX_LIST = 0x40100080,

    QEL_ARG_INTERFACE = 0x40200001,       /* the first word is the ifindex */
    QEL_ARG_INTERFACE_RANGE = 0x40200002, /* qel_intf_range_t_ */
    QEL_ARG_WWN = 0x40300002,
    QEL_ARG_LUN = 0x40300004,
    QEL_ARG_VSAN = 0x40400001,
    QEL_ARG_VSAN_RANGE = 0x40400002,
    QEL_ARG_VSAN_LIST = 0x40400004,
    QEL_ARG_FCID = 0x40600001,
    QEL_ARG_COMMUNITY = 0x40700001,
    QEL_ARG_INTEGER64 = 0x40800001,
    QEL_ARG_COMMAND_NUMBER = 0x40900010 /* also AS numbers */
};

enum { QEL_FAMILY_IPV4 = 1, QEL_FAMILY_IPV6 = 2 };

/* An address or a prefix. The record of a plain IPv4 address ends before `prefix_length`. */
typedef struct qel_address_t {
    uint32_t family;
    uint8_t address[16]; /* most significant byte first; IPv4 uses the first four */
    uint32_t prefix_length;
} qel_address_t;

/* One argument. A keyword has one only when its definition gives it a token id. The record holds
 * no length: the type says how the value is laid out. */
typedef struct param_arg_ {
    uint32_t tid; /* the token id of the definition */
    uint32_t type;
    uint64_t if_mask; /* for interfaces, the bit of their type */
    void* value;      /* null for a keyword; owned by the block */
    uint32_t subtype; /* as `type`, except for hosts */
} param_arg_;

/* What kind of command a block describes. */
enum {
    QEL_MODE_CONFIG = 1,
    QEL_MODE_NO_DEBUG = 2,
    QEL_MODE_SHOW = 3,
    QEL_MODE_EXEC = 4,
    QEL_MODE_OTHER = 6 /* also: not yet known */
};

/* The shell's generic options. Blocks carry the first and the last. */
enum {
    QEL_OPTION_NO_CONFIG_NOTIFICATION = 1,
    QEL_OPTION_SYSTEM_SESSION = 2, /* no role checks, no configuration lock, no fast copy */
    QEL_OPTION_FOR_HANDLERS = 4    /* passed on; its meaning is theirs */
};

enum { QEL_MAX_ARGS = 32, QEL_VSAN_PERMS_SIZE = 512, QEL_LINE_SIZE = 4098 };

typedef struct param_info_cpp_ {
    uint8_t arg_count;
    uint32_t show_feature_sap;
    uint32_t show_feature_index;
    uint32_t no_form; /* the command was negated */
    uint32_t debug;
    uint32_t no_accounting; /* 1: write no accounting record, as when a mode is being left */
    uint32_t msg_type;
    uint32_t marker; /* always 1 */
    uint8_t reserved_32[8];
    int32_t zeq_handle; /* a transport endpoint for the handler's own requests */
    uint32_t command_id;
    uint8_t reserved_48[528];
    char vty_name[200];
    char user_name[40];
    char session_id[40];
    param_arg_* args[QEL_MAX_ARGS]; /* in the order typed */
    char current_dir[128];
    uint32_t sup_state;
    uint32_t user_mode;
    uint32_t am_i_admin;
    char current_scheme[32];
    uint32_t scheme_type;
    uint32_t exec_filter_mode;
    uint32_t vsan_perms_len;
    uint8_t vsan_perms[QEL_VSAN_PERMS_SIZE];
    uint8_t reserved_1680[516];
    uint32_t script_mode;         /* nobody is there to answer questions */
    struct GetLine* tecla_handle; /* the session's line editor, or null */
    uri_info_t* current_uri;
    uint32_t mode; /* QEL_MODE_* */
    uint32_t generic_options;
    uint32_t user_perms;
    uint8_t reserved_2220[4];
    uint32_t debug_filter;
    char command_line[QEL_LINE_SIZE];
    uint8_t reserved_6326[6];
    uint32_t auth_type;
    char hostname[40];
    uint8_t show_config_in_xml;
    uint8_t reserved_6377[7];
} param_info_cpp_;

/* Handler objects and the platform are built apart from this library and find the fields of both
 * records at fixed offsets; what lies between the fields is reserved and stays zero. Where a
 * pointer is a 32-bit word, as on a switch, the offsets are exact. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#ifdef __cplusplus
#define QEL_LAYOUT_ASSERT static_assert
#else
#define QEL_LAYOUT_ASSERT _Static_assert
#endif
QEL_LAYOUT_ASSERT(offsetof(param_arg_, if_mask) == 8 && offsetof(param_arg_, value) == 16 &&
                      offsetof(param_arg_, subtype) == 20 && sizeof(param_arg_) == 24,
                  "param_arg_ layout");
QEL_LAYOUT_ASSERT(
    offsetof(param_info_cpp_, zeq_handle) == 40 && offsetof(param_info_cpp_, vty_name) == 576 &&
        offsetof(param_info_cpp_, args) == 856 && offsetof(param_info_cpp_, current_dir) == 984 &&
        offsetof(param_info_cpp_, vsan_perms) == 1168 &&
        offsetof(param_info_cpp_, script_mode) == 2196 && offsetof(param_info_cpp_, mode) == 2208 &&
        offsetof(param_info_cpp_, debug_filter) == 2224 &&
        offsetof(param_info_cpp_, command_line) == 2228 &&
        offsetof(param_info_cpp_, auth_type) == 6332 &&
        offsetof(param_info_cpp_, show_config_in_xml) == 6376 && sizeof(param_info_cpp_) == 6384,
    "param_info_cpp_ layout");
#undef QEL_LAYOUT_ASSERT
#endif

/* The last argument with that token id, or null. */
const param_arg_* cmd_paraminfo_find_arg(const param_info_cpp_* block, uint32_t tid);

/* Prints a block and its arguments on standard output, for debugging. */
void print_pinfo(const param_info_cpp_* block);

/* A parameter handle is a copy of a block that outlives it; user libraries are given one. It is a
 * single heap block, so `free` releases it too. Null without a block or memory. */
void* cmd_paraminfo_to_rxhandle(const param_info_cpp_* block);
void cmd_paraminfo_to_rxhandle_free(void* handle);

/* The block within a handle. It has no transport endpoint. */
const param_info_cpp_* cmd_rxhandle_params(const void* handle);
const param_arg_* cmd_rxhandle_find_arg(const void* handle, uint32_t tid);

#ifdef __cplusplus
}
#endif
