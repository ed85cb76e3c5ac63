// A verification function: libeightports.so owns an interface type whose cards have eight ports. A
// row of the interface table names it with the module "eightports" and the function below.
#include "platform/interfaces/if_index.h"
#include "qel/verify.h"

namespace {

constexpr uint32_t ports_per_card = 8;

bool exists(uint32_t ifindex)
{
    const auto id = if_index_decode(ifindex);
    return id && id->numbers[id->count - 1] <= ports_per_card;
}

} // namespace

extern "C" qel_verify_function_t eightports_verify;

int eightports_verify(uint64_t, param_info_cpp_* block)
{
    const auto* ranges = static_cast<const qel_intf_range_t_*>(block->args[0]->value);
    for (uint32_t i = 0; i < ranges->count; ++i) {
        if (!exists(ranges->pairs[i].low))
            return QEL_INTF_INVALID_RANGE;
        if (!exists(ranges->pairs[i].high))
            return QEL_INTF_PARTIAL_RANGE;
    }
    return QEL_INTF_VERIFIED;
}
