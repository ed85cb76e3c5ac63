// Takes the reserved VLANs, or the bridge domains that are not allocated, out of a list.
#pragma once

#include "platform/values/id_bitset.h"
#include "platform/values/range_records.h"

constexpr int QEL_MAX_VLAN = 4094;

/// Results of the `qel_get_*_bitmaps` functions, besides the negative code of a failed query.
enum {
    /// The sets are empty and the list is as it was: in the CLI server, in verify mode, or when the
    /// reserved VLANs cannot be had.
    QEL_BITMAPS_SKIPPED = 0,
    QEL_BITMAPS_DONE = 1,
    /// The sets are filled, but what remains needs more pairs than a list holds. The list is as it
    /// was, and a match must refuse it.
    QEL_BITMAPS_TOO_MANY_RANGES = 2,
};

/// Replace the pairs of `out` by the runs of the set, as many as fit. Both return 0.
int qel_vlan_bitset_to_int_mrange(const vlan_bitset_t* set, qel_int_multi_range_* out);
int qel_bdi_bitset_to_int_mrange(const sw_bd_bitset_t* set, qel_int_multi_range_* out);

/// `user_vlans` receives the VLANs of the list that are not reserved and, unless `keep_order` is
/// set, the list is rewritten from them. `omitted_vlans` receives the others. With `dynamic` the
/// reservations are those of the device context, and only `user_vlans` is meant to be read.
int qel_get_vlan_bitmaps(qel_int_multi_range_* list, vlan_bitset_t* user_vlans,
                         vlan_bitset_t* reserved_vlans, vlan_bitset_t* omitted_vlans,
                         int keep_order, int dynamic);

/// `valid_bds` receives the bridge domains of the list that are among `allocated_bds`, and the list
/// is rewritten from them. `unallocated_bds` receives the others.
int qel_get_bdi_bitmaps(qel_int_multi_range_* list, sw_bd_bitset_t* unallocated_bds,
                        sw_bd_bitset_t* allocated_bds, sw_bd_bitset_t* valid_bds);

/// Between VLAN interfaces and their VLANs. The type mask of `out` is left alone.
void qel_get_vlans_from_svis(const qel_intf_range_t_* svis, qel_int_multi_range_* out);
void qel_get_svis_from_vlans(const qel_int_multi_range_* vlans, qel_intf_range_t_* out);

/// The same two reductions for a list of VLAN or bridge-domain interfaces.
int qel_get_intf_vlan_bitmaps(qel_intf_range_t_* svis, vlan_bitset_t* user_vlans,
                              vlan_bitset_t* reserved_vlans, vlan_bitset_t* omitted_vlans);
int qel_get_intf_bdi_bitmaps(qel_intf_range_t_* svis, sw_bd_bitset_t* unallocated_bds,
                             sw_bd_bitset_t* allocated_bds, sw_bd_bitset_t* valid_bds);
