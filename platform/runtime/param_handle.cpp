// A parameter handle holds the block, then each argument followed by its value.
#include "platform/runtime/param_values.h"
#include "qel/params.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

/// Every piece is aligned for any record, and a value has room for a terminator.
constexpr size_t padded(size_t size)
{
    constexpr size_t alignment = alignof(std::max_align_t);
    return (size + alignment) / alignment * alignment;
}

} // namespace

void* cmd_paraminfo_to_rxhandle(const param_info_cpp_* block)
{
    if (!block)
        return nullptr;
    size_t size = padded(sizeof *block);
    for (const param_arg_* arg : std::span(block->args, block->arg_count))
        size += padded(sizeof *arg) + padded(param_arg_value_size(*arg));
    auto* next = static_cast<char*>(std::calloc(1, size));
    if (!next)
        return nullptr;

    const auto place = [&next](const void* piece, size_t length) {
        void* copy = std::memcpy(next, piece, length);
        next += padded(length);
        return copy;
    };
    auto* handle = static_cast<param_info_cpp_*>(place(block, sizeof *block));
    handle->zeq_handle = -1;
    for (param_arg_*& arg : std::span(handle->args, handle->arg_count)) {
        // A value whose size is not known stays with the block.
        const size_t length = param_arg_value_size(*arg);
        arg = static_cast<param_arg_*>(place(arg, sizeof *arg));
        arg->value = length != 0 ? place(arg->value, length) : nullptr;
    }
    return handle;
}

void cmd_paraminfo_to_rxhandle_free(void* handle)
{
    std::free(handle);
}

const param_info_cpp_* cmd_rxhandle_params(const void* handle)
{
    return static_cast<const param_info_cpp_*>(handle);
}

const param_arg_* cmd_rxhandle_find_arg(const void* handle, uint32_t tid)
{
    return handle ? cmd_paraminfo_find_arg(cmd_rxhandle_params(handle), tid) : nullptr;
}
