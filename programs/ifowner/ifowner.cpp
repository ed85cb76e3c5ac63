// The owner of the switch's interface types. Shells load it to learn whether a command may use the
// interfaces that were typed.
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/interfaces/verification.h"
#include "platform/values/ranges.h"
#include "qel/verify.h"

namespace {

// Any interface but a port comes into being by being configured, so only ports can be missing.
bool is_available(uint32_t ifindex)
{
    return !if_index_is_physical(ifindex) || im_if_exists(ifindex);
}

struct tally_t {
    uint64_t present = 0;
    uint64_t missing = 0;
    bool sub_of_switched = false;

    void count(const qel_uint_mono_range_& pair)
    {
        const uint32_t members = if_index_get_num_ports_in_if_index_range(pair.low, pair.high);
        const uint32_t parent = if_index_get_parent(pair.low);
        if (members == 0) {
            ++missing;
        } else if (parent != pair.low) {
            (is_available(parent) ? present : missing) += members;
            sub_of_switched = sub_of_switched || im_get_if_layermode(parent) == im_layer_switched;
        } else {
            for (uint32_t i = 0; i < members; ++i)
                ++(is_available(pair.low + i) ? present : missing);
        }
    }
};

} // namespace

extern "C" int ifowner_verify(uint64_t mask, param_info_cpp_* block)
{
    if (block->arg_count != 1 || block->args[0]->type != QEL_ARG_INTERFACE_RANGE)
        return QEL_INTF_INTERNAL_ERROR;

    tally_t tally;
    for (const auto& pair : pairs_of(*static_cast<const qel_intf_range_t_*>(block->args[0]->value)))
        tally.count(pair);

    if (tally.missing != 0)
        return tally.present != 0 ? QEL_INTF_PARTIAL_RANGE : QEL_INTF_INVALID_RANGE;
    if (block->no_form)
        return mask == if_mask::mgmt ? QEL_INTF_MGMT_NOT_DELETABLE : QEL_INTF_VERIFIED;
    return tally.sub_of_switched ? QEL_INTF_SUBIF_ON_L2_PORT : QEL_INTF_VERIFIED;
}

/// Fills `list` with the existing interfaces of a type. Gives 0, or -1 when they do not fit.
extern "C" int ifowner_enumerate(uint64_t mask, qel_intf_range_t_* list)
{
    *list = {};
    list->type_mask = mask;
    for (const uint32_t ifindex : im_all_interfaces()) {
        if (if_index_decode(ifindex).value_or(if_id_t{}).mask != mask)
            continue;
        if (!append_pair(*list, ifindex, ifindex))
            return -1;
        cli_intf_range_compact(list);
    }
    return 0;
}
