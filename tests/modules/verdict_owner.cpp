// An owner of interfaces that answers with the command id, or with a complaint about the block.
#include "platform/values/range_records.h"
#include "qel/verify.h"

extern "C" int echo_command_id(uint64_t mask, param_info_cpp_* block)
{
    const param_arg_& arg = *block->args[0];
    const bool well_formed = block->arg_count == 1 && block->no_form == 1 && arg.tid == 77 &&
                             arg.type == QEL_ARG_INTERFACE_RANGE && arg.if_mask == mask &&
                             static_cast<const qel_intf_range_t_*>(arg.value)->count == 1;
    return well_formed ? static_cast<int>(block->command_id) : -99;
}
