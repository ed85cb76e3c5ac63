// From parsed interface ids to interface indexes, and their verification by the type's owner.
#pragma once

#include "cli_tirel/interfaces/interface_id.h"
#include "platform/values/range_records.h"

#include <cstdint>

/// The refusal of interfaces that do not exist.
inline constexpr char intf_invalid_range_message[] = "Invalid range";

/// The argument of a command that is being verified.
struct pnode_t {
    uint32_t tid = 0;
    uint32_t cid = 0;
    uint32_t reserved = 0;
};

extern "C" {

/// Stores the index of an id of the type `mask` and gives 0, or gives -500. An id's
/// `preset_ifindex` is the result, once.
int tirel_intf_ifindex_generate(uint32_t* ifindex, intf_name_entry_* id, uint64_t mask);

/// Stores the lower and the higher end of an id that may be a range and gives 0, or gives -500.
/// The ends of a bay range stay as they were typed.
int tirel_intf_ine_to_ifindex(intf_name_entry_* id, uint64_t mask, uint32_t ifindex[2]);

/// Asks the owner of the row's type whether the command may use the interfaces. Gives 0 when it
/// may or when nobody is to be asked; else a negative code, with a constant text in `message`.
int tirel_ifindex_verify(const interface_table_entry_* row, qel_intf_range_t_* range,
                         const char** message, int no_form, const pnode_t* node);
}
