// The values of range and interface arguments, as components and handler libraries receive them.
// Plain C, so that modules written in C can include it. Unused pairs and spare words are zero.
#pragma once

#include <stdint.h>

enum { QEL_MAX_RANGES = 254, QEL_INTF_NAME_SIZE = 128 };

/// An integer or VSAN range, both ends included.
typedef struct qel_int_mono_range_ {
    int32_t low;
    int32_t high;
} qel_int_mono_range_;

/// An unsigned or hexadecimal range, or a run of interface indexes.
typedef struct qel_uint_mono_range_ {
    uint32_t low;
    uint32_t high;
} qel_uint_mono_range_;

/// A list of integer, VLAN, VSAN or bridge-domain ranges.
typedef struct qel_int_multi_range_ {
    uint32_t flags;
    uint32_t count;
    qel_int_mono_range_ pairs[QEL_MAX_RANGES];
} qel_int_multi_range_;

/// A list of hexadecimal ranges.
typedef struct qel_hex_multi_range_ {
    uint32_t count;
    qel_uint_mono_range_ pairs[QEL_MAX_RANGES];
} qel_hex_multi_range_;

/// A list of interface ranges, all of one interface type.
typedef struct qel_intf_range_t_ {
    uint32_t flags;
    uint32_t count;
    uint64_t type_mask;
    qel_uint_mono_range_ pairs[QEL_MAX_RANGES];
} qel_intf_range_t_;

/// One interface.
typedef struct qel_intf_t_ {
    char name[QEL_INTF_NAME_SIZE];
    uint32_t ifindex;
    uint32_t reserved;
    uint64_t type_mask;
} qel_intf_t_;

/// An interface range by its numbers. A field that the range does not have is -1; an interface
/// that is one number (loopback3) has it in `subif_low` and `subif_high`.
typedef struct if_range_t {
    int32_t media;
    int32_t line_card_low;
    int32_t line_card_high;
    int32_t adapter_low;
    int32_t adapter_high;
    int32_t port_low;
    int32_t port_high;
    int32_t subif_low;
    int32_t subif_high;
} if_range_t;

#ifdef __cplusplus
static_assert(sizeof(qel_int_mono_range_) == 8 && sizeof(qel_uint_mono_range_) == 8);
static_assert(sizeof(qel_int_multi_range_) == 2040 && sizeof(qel_hex_multi_range_) == 2036);
static_assert(sizeof(qel_intf_range_t_) == 2048 && sizeof(qel_intf_t_) == 144);
static_assert(sizeof(if_range_t) == 36);
#endif
