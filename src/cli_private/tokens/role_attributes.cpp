#include "cli_private/tokens/role_attributes.h"

#include "cli_private/grammar/cli_token_data.h"
#include "platform/log/debug.h"
#include "platform/values/ranges.h"

namespace {

void note_run(role_attribute_table_* table, int low, int high, int subtype)
{
    if (subtype == token_subtype::vsan)
        role_vsan_range_union(table, low, high);
    else if (subtype == token_subtype::vlan)
        role_vlan_range_union(table, low, high);
}

} // namespace

int set_integer_attr_in_ctx_holder(role_attribute_table_* table, int value, int subtype)
{
    CLI_TRACE(trace_bit::role_attributes, "int token: %d, sub type: %d", value, subtype);
    note_run(table, value, value, subtype);
    return 0;
}

int set_string_attr_in_ctx_holder(role_attribute_table_* table, std::string_view text, int subtype)
{
    CLI_TRACE(trace_bit::role_attributes, "vrf token: %s, sub type: %d", std::string(text).c_str(),
              subtype);
    if (subtype == token_subtype::vrf)
        role_vrf_entry_union(table, text);
    return 0;
}

int set_int_range_attr_in_ctx_holder(role_attribute_table_* table, const qel_int_mono_range_* range,
                                     int subtype)
{
    if (subtype == token_subtype::vsan)
        note_run(table, range->low, range->high, subtype);
    return 0;
}

int set_int_mrange_attr_in_ctx_holder(role_attribute_table_* table,
                                      const qel_int_multi_range_* list, int subtype)
{
    for (const auto& pair : pairs_of(*list))
        note_run(table, pair.low, pair.high, subtype);
    return 0;
}

int set_interface_attr_in_ctx_holder(role_attribute_table_* table, const qel_intf_range_t_* range)
{
    CLI_TRACE(trace_bit::role_attributes, "interface attribute");
    const auto is_run = [](const auto& pair) { return pair.low <= pair.high; };
    if (!range || range->count == 0 || !std::ranges::all_of(pairs_of(*range), is_run))
        return -1;

    CLI_TRACE(trace_bit::role_attributes, "interface union");
    for (const auto& pair : pairs_of(*range))
        role_intf_range_union(table, pair.low, pair.high);
    return 0;
}
