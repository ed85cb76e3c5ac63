// Notes what a command touches, for the role check. Handlers call these after they have accepted a
// finished word, with the token's subtype; a subtype that names nothing restricted notes nothing.
// Ids outside 0..4095 are left out. Each returns 0 unless it says otherwise.
#pragma once

#include "platform/aaa/role_attribute_table.h"
#include "platform/values/range_records.h"

int set_integer_attr_in_ctx_holder(role_attribute_table_* table, int value, int subtype);
int set_string_attr_in_ctx_holder(role_attribute_table_* table, std::string_view text, int subtype);

/// Only VSANs come as a single range.
int set_int_range_attr_in_ctx_holder(role_attribute_table_* table, const qel_int_mono_range_* range,
                                     int subtype);
int set_int_mrange_attr_in_ctx_holder(role_attribute_table_* table,
                                      const qel_int_multi_range_* list, int subtype);

/// -1, and nothing noted, for an empty list or one with a pair that is no run of interfaces.
int set_interface_attr_in_ctx_holder(role_attribute_table_* table, const qel_intf_range_t_* range);
