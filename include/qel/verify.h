/* For the owners of interface types.
 *
 * A row of the interface table may name a module and a function in it. The shell calls that
 * function, in its own process, before it accepts interfaces of the type for a command that needs
 * them to exist. See examples/verify. */
#pragma once

#include "platform/interfaces/verification.h"
#include "platform/values/range_records.h"
#include "qel/params.h"

#ifdef __cplusplus
extern "C" {
#endif

/* `if_mask` is the bit of the type. The block has one argument, a qel_intf_range_t_, and the
 * command's id and negation. Returns a qel_intf_verdict. */
typedef int qel_verify_function_t(uint64_t if_mask, param_info_cpp_* block);

#ifdef __cplusplus
}
#endif
