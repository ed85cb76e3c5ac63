/* For the owners of interface types.
 *
 * A row of the interface table may name a module and a function in it. The shell calls that
 * function, in its own process, before it accepts interfaces of the type for a command that needs
 * them to exist. See examples/verify. */
#pragma once

#include "qel/params.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The value of a QEL_ARG_INTERFACE_RANGE argument: 2048 bytes. */
typedef struct qel_ifindex_ranges_t {
    uint32_t reserved;
    uint32_t count; /* of `ranges` in use */
    uint64_t if_mask;
    struct {
        uint32_t low;
        uint32_t high;
    } ranges[254];
} qel_ifindex_ranges_t;

/* `if_mask` is the bit of the type. The block has one argument, the ranges, and the command's id
 * and negation. Returns 0 to accept them, else a negative code, which selects the message. */
typedef int qel_verify_function_t(uint64_t if_mask, param_info_cpp_* block);

#ifdef __cplusplus
}
#endif
