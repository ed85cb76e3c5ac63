#include "cli_tirel/interfaces/interface_id.h"

#include "cli_tirel/params/param_text.h"
#include "platform/interfaces/if_mask.h"
#include "platform/log/debug.h"
#include "platform/values/result_codes.h"

#define TRACE(...) CLI_TRACE(trace_bit::parsing, __VA_ARGS__)

namespace {

// The types whose only id is 0.
constexpr uint64_t zero_id_masks = if_mask::mgmt | if_mask::sup_fc;

bool within(uint32_t value, const qel_intf_help_field_t& field)
{
    return tirel_check_uint_bounds(value, field.low, field.high) == 0;
}

// Gives `position` for a value within the bounds of the field.
int check_field(uint32_t value, int field, int position, const qel_intf_help_info_& help)
{
    if (field >= help.count) {
        TRACE("Intf field [%d] not found...\n", field + 1);
        return intf_id_no_field;
    }
    if (!within(value, help.fields[field])) {
        TRACE(" out of bound...");
        return CLI_ERROR;
    }
    return position;
}

int check_numbers(const intf_name_entry_& id, const qel_intf_help_info_& help)
{
    const struct {
        const char* name;
        bool present;
        uint32_t value;
        int field;
    } numbers[] = {
        {"slot", id.slotid != 0 || (help.count > 0 && within(0, help.fields[0])), id.slotid, 0},
        {"port", id.portid != 0, id.portid, 1},
        {"third", id.thirdid != 0, id.thirdid, 2},
        {"subif", id.subifid != 0, id.subifid, intf_sub_interface_field(id.format, help)},
    };

    int result = intf_id_no_number;
    int position = 0;
    for (const auto& number : numbers) {
        ++position;
        if (!number.present)
            continue;
        TRACE("Checking %s id...\n", number.name);
        result = check_field(number.value, number.field, position, help);
        if (result != position)
            break;
    }
    return result;
}

} // namespace

uint32_t* intf_id_last_number(intf_name_entry_& id)
{
    if (id.format & if_format::sub_interface)
        return &id.subifid;
    if (id.format & if_format::one_number)
        return &id.slotid;
    if (id.format & if_format::two_numbers)
        return &id.portid;
    return id.format & if_format::three_numbers ? &id.thirdid : nullptr;
}

int intf_sub_interface_field(uint32_t id_format, const qel_intf_help_info_& help)
{
    if ((id_format & if_format::one_number) && (id_format & if_format::sub_interface))
        return 1;
    return help.count > 3 ? 3 : 2;
}

int tirel_intf_id_check_format(uint32_t table_format, uint32_t id_format)
{
    TRACE("tbl format : %x, intf format : %x\n", table_format, id_format);
    if (table_format & if_format::sub_interface) {
        TRACE("Subinterface supported...\n");
        if (id_format & if_format::sub_interface)
            TRACE(" Subinterface entered...");
        table_format &= ~if_format::sub_interface;
        id_format &= ~if_format::sub_interface;
    }
    TRACE("tbl format : %x, intf format : %x\n", table_format, id_format);

    if (id_format < table_format) {
        TRACE("Format less than specified...\n");
        return -1;
    }
    if (id_format == table_format) {
        TRACE("Format valid...\n");
        return 0;
    }
    TRACE("Format greater than specified, Invalid...\n");
    return 1;
}

int tirel_intf_id_check_bounds(const intf_name_entry_* id, uint64_t mask,
                               const qel_intf_help_info_* help)
{
    TRACE("name: %.36s slotid: %u portid: %u thirdid: %u\n", id->name, id->slotid, id->portid,
          id->thirdid);
    TRACE("subifid: %u rangeid: %u type: %llu format: %u\n", id->subifid, id->rangeid,
          static_cast<unsigned long long>(id->type), id->format);

    const int result = check_numbers(*id, *help);
    if (result == intf_id_no_field || result == CLI_ERROR)
        return result;

    if (id->rangeid != 0) {
        TRACE("Checking range id...\n");
        intf_name_entry_ upper_end = *id;
        uint32_t* last = intf_id_last_number(upper_end);
        if (!last) {
            TRACE("intf format error...\n");
            return intf_id_no_field;
        }
        *last = id->rangeid;
        upper_end.rangeid = 0;
        return tirel_intf_id_check_bounds(&upper_end, mask, help);
    }

    if (result != intf_id_no_number)
        return result;
    if ((mask & zero_id_masks) != 0 && id->format != 0)
        return 1;
    TRACE("intf name entry null...\n");
    return intf_id_no_number;
}
