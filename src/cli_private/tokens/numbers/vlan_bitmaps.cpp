/*
 * Filters lists of VLANs or bridge domains by what the system has reserved or allocated. The pairs
 * of a list become a bit set, set operations split it into the ids that stay and those that go,
 * and the runs of the first become the new pairs. Lists of interfaces are translated to ids,
 * reduced in the same way and translated back.
 */
#include "cli_private/tokens/numbers/vlan_bitmaps.h"

#include "cli_private/common/switches.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/if_index_init.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/system/capabilities.h"
#include "platform/system/reservations.h"
#include "platform/values/ranges.h"

namespace {

/// False when some runs did not fit.
bool write_runs(const id_bitset_t& set, qel_int_multi_range_& out)
{
    // The flags survive the reset while the pairs are built anew: the ids 1, 2, 3 and 7 give 1-3
    // and 7-7.
    out = {.flags = out.flags, .count = 0, .pairs = {}};
    for (int low = set.next(); low != id_bitset_t::none;) {
        const int high = set.run_end(low);
        if (!append_pair(out, low, high))
            return false;
        low = set.next(high + 1);
    }
    return true;
}

int rewrite_list(const id_bitset_t& set, qel_int_multi_range_& list)
{
    // The runs go into a copy first, so a list that cannot hold them all keeps its old pairs
    // instead of a cut-off part.
    qel_int_multi_range_ runs = list;
    if (!write_runs(set, runs))
        return QEL_BITMAPS_TOO_MANY_RANGES;
    list = runs;
    return QEL_BITMAPS_DONE;
}

// Order and overlaps vanish in the set: 8-9,1-5,3-6 becomes 1-6 and 8-9. Pairs with a negative low
// end are dropped, and a high end above 4094 is cut to it, for bridge domains too.
id_bitset_t requested_ids(const qel_int_multi_range_& list)
{
    id_bitset_t ids;
    for (const auto& pair : pairs_of(list))
        if (pair.low >= 0)
            ids.set_run(pair.low, std::min(pair.high, QEL_MAX_VLAN));
    return ids;
}

bool reservations_apply()
{
    return !g_cli_context_server && !g_cli_verify_mode;
}

template <typename reduce_t>
int reduce_interfaces(qel_intf_range_t_* svis, reduce_t reduce)
{
    qel_int_multi_range_ vlans{};
    qel_get_vlans_from_svis(svis, &vlans);
    const int result = reduce(&vlans);
    // A skipped reduction leaves the interfaces untouched. Other results, errors included, write
    // the ids back, changed or not.
    if (result != QEL_BITMAPS_SKIPPED)
        qel_get_svis_from_vlans(&vlans, svis);
    return result;
}

} // namespace

int qel_vlan_bitset_to_int_mrange(const vlan_bitset_t* set, qel_int_multi_range_* out)
{
    write_runs(*set, *out);
    return 0;
}

int qel_bdi_bitset_to_int_mrange(const sw_bd_bitset_t* set, qel_int_multi_range_* out)
{
    return qel_vlan_bitset_to_int_mrange(set, out);
}

int qel_get_vlan_bitmaps(qel_int_multi_range_* list, vlan_bitset_t* user_vlans,
                         vlan_bitset_t* reserved_vlans, vlan_bitset_t* omitted_vlans,
                         int keep_order, int dynamic)
{
    *user_vlans = *reserved_vlans = *omitted_vlans = {};
    if (!reservations_apply())
        return QEL_BITMAPS_SKIPPED;

    vlan_bitset_t reserved;
    if (const int error = dynamic ? vlan_get_dyn_rsvd_vlans(&reserved, sysmgr_kvu_get())
                                  : vlan_get_rsvd_vlans2_local(&reserved)) {
        CLI_TRACE(trace_bit::parsing, "could not get the reserved vlans: %d", error);
        // A failed query counts as skipped here, with empty sets and the list untouched, whereas
        // qel_get_bdi_bitmaps hands its error on.
        return QEL_BITMAPS_SKIPPED;
    }

    *user_vlans = *omitted_vlans = requested_ids(*list);
    *user_vlans -= reserved;
    // For the list 1-10 with 5-7 reserved, the user set is 1-4 and 8-10 and the omitted set 5-7.
    // With `dynamic` the omitted set stays the whole request and the reserved set stays empty.
    if (!dynamic) {
        *reserved_vlans = reserved;
        *omitted_vlans &= reserved;
    }
    return keep_order ? QEL_BITMAPS_DONE : rewrite_list(*user_vlans, *list);
}

int qel_get_bdi_bitmaps(qel_int_multi_range_* list, sw_bd_bitset_t* unallocated_bds,
                        sw_bd_bitset_t* allocated_bds, sw_bd_bitset_t* valid_bds)
{
    *unallocated_bds = *allocated_bds = *valid_bds = {};
    if (!reservations_apply())
        return QEL_BITMAPS_SKIPPED;

    if (const int error = bd_mgr_get_bd_range_allocation(sysmgr_kvu_get(), allocated_bds)) {
        cli_syslog(LOG_DEBUG, "Error %#x (%s) in bd_mgr_get_bd_range_allocation\n",
                   static_cast<unsigned>(error), "malformed setting");
        return error;
    }

    *valid_bds = *unallocated_bds = requested_ids(*list);
    *valid_bds &= *allocated_bds;
    *unallocated_bds -= *valid_bds;
    // With 10-20 requested and 15-30 allocated, 15-20 stay in the list and 10-14 are the
    // unallocated ones.
    return rewrite_list(*valid_bds, *list);
}

void qel_get_vlans_from_svis(const qel_intf_range_t_* svis, qel_int_multi_range_* out)
{
    const auto vlan_of = [](uint32_t ifindex) {
        uint32_t vlan = 0;
        if_index_vlan_get_vlan(ifindex, &vlan);
        return static_cast<int32_t>(vlan);
    };
    *out = {.flags = svis->flags, .count = 0, .pairs = {}};
    // Only the two ends of a pair are translated, which relies on neighbouring VLANs having
    // neighbouring interface indexes.
    for (const auto& pair : pairs_of(*svis))
        append_pair(*out, vlan_of(pair.low), vlan_of(pair.high));
}

void qel_get_svis_from_vlans(const qel_int_multi_range_* vlans, qel_intf_range_t_* out)
{
    const auto ifindex_of = [](int32_t vlan) {
        uint32_t ifindex = 0;
        if_index_vlan_port_init(&ifindex, sysmgr_kvu_get(), static_cast<uint32_t>(vlan));
        return ifindex;
    };
    *out = {.flags = vlans->flags, .count = 0, .type_mask = out->type_mask, .pairs = {}};
    for (const auto& pair : pairs_of(*vlans))
        append_pair(*out, ifindex_of(pair.low), ifindex_of(pair.high));
}

int qel_get_intf_vlan_bitmaps(qel_intf_range_t_* svis, vlan_bitset_t* user_vlans,
                              vlan_bitset_t* reserved_vlans, vlan_bitset_t* omitted_vlans)
{
    return reduce_interfaces(svis, [&](qel_int_multi_range_* vlans) {
        return qel_get_vlan_bitmaps(vlans, user_vlans, reserved_vlans, omitted_vlans, 0, 0);
    });
}

int qel_get_intf_bdi_bitmaps(qel_intf_range_t_* svis, sw_bd_bitset_t* unallocated_bds,
                             sw_bd_bitset_t* allocated_bds, sw_bd_bitset_t* valid_bds)
{
    return reduce_interfaces(svis, [&](qel_int_multi_range_* domains) {
        return qel_get_bdi_bitmaps(domains, unallocated_bds, allocated_bds, valid_bds);
    });
}
