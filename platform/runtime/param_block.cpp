#include "platform/runtime/param_values.h"
#include "platform/uri/locations.h"
#include "qel/params.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Only kinds of value that cannot be secrets are shown.
void print_value(const param_arg_& arg)
{
    const size_t length = param_arg_value_size(arg);
    if (arg.type == QEL_ARG_INTEGER && length >= sizeof(int32_t))
        std::printf(" value %d", *static_cast<const int32_t*>(arg.value));
    else if (arg.type == QEL_ARG_URI && length >= sizeof(uri_info_t))
        std::printf(" value %s", uri_to_string(*static_cast<const uri_info_t*>(arg.value)).c_str());
    else if (arg.if_mask != 0)
        std::printf(" if_mask %#" PRIx64, arg.if_mask);
}

} // namespace

const param_arg_* cmd_paraminfo_find_arg(const param_info_cpp_* block, uint32_t tid)
{
    for (int i = block->arg_count; i-- > 0;)
        if (block->args[i]->tid == tid)
            return block->args[i];
    return nullptr;
}

void print_pinfo(const param_info_cpp_* block)
{
    std::printf("command %u mode %u no_form %u script_mode %u\n", block->command_id, block->mode,
                block->no_form, block->script_mode);
    std::printf("user %s session %s terminal %s directory %s\n", block->user_name,
                block->session_id, block->vty_name, block->current_dir);
    for (int i = 0; i < block->arg_count; ++i) {
        const param_arg_& arg = *block->args[i];
        std::printf("  argument %d: tid %#x type %#x subtype %#x length %zu", i, arg.tid, arg.type,
                    arg.subtype, param_arg_value_size(arg));
        print_value(arg);
        std::printf("\n");
    }
}
