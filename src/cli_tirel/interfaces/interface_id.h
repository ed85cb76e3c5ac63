// A parsed interface id, and its checks against a row of the interface table.
#pragma once

#include "platform/interfaces/table_entry.h"

#include <cstdint>

/// `intf_name_entry_::type`: the legacy type codes of one interface and of a range.
constexpr uint32_t intf_id_single = 0x40200001;
constexpr uint32_t intf_id_range = 0x40200002;

/// A number that was not typed is 0.
struct intf_name_entry_ {
    char name[36];
    uint32_t slotid;
    uint32_t portid;
    uint32_t thirdid;
    uint32_t subifid;
    uint32_t rangeid;        ///< the upper end of a range over the last number typed
    uint64_t type;           ///< anything but `intf_id_single` marks a range
    uint32_t format;         ///< the form typed, as `if_format` bits
    uint32_t preset_ifindex; ///< an index that the parser has already resolved
};
static_assert(sizeof(intf_name_entry_) == 72);

using intf_id_t = intf_name_entry_;

/// The field that holds the last number typed; null when the id's format names none.
uint32_t* intf_id_last_number(intf_name_entry_& id);

/// The field of a row's description, counted from 0, that bounds the sub-interface of an id.
int intf_sub_interface_field(uint32_t id_format, const qel_intf_help_info_& help);

/// Results of `tirel_intf_id_check_bounds`, beside the positions 1 to 3 of the plain numbers.
constexpr int intf_id_no_field = 0;
constexpr int intf_id_no_number = -2;
constexpr int intf_id_sub_position = 4;

extern "C" {

/// Gives -1 when the id has fewer parts than the row's form, 0 when it has that form and 1 when it
/// has more. A row with several forms gives -1 for each of them.
int tirel_intf_id_check_format(uint32_t table_format, uint32_t id_format);

/// Gives the position of the last number when all are within the bounds of their fields, -500 when
/// one is not, `intf_id_no_field` when `help` describes no field for one, and `intf_id_no_number`.
int tirel_intf_id_check_bounds(const intf_name_entry_* id, uint64_t mask,
                               const qel_intf_help_info_* help);
}
