#include "platform/interfaces/table_entry.h"

#include "platform/interfaces/if_mask.h"
#include "platform/values/text.h"

#include <cstring>
#include <iterator>

namespace {

using namespace if_format;

constexpr char owner_module[] = "ifowner";
constexpr char owner_verify_function[] = "ifowner_verify";
constexpr char owner_enum_function[] = "";

// clang-format off
constexpr interface_type_t switch_types[] = {
    {"ethernet", if_mask::ethernet, 1, two_numbers | three_numbers | sub_interface,
     "Ethernet IEEE 802.3z",
     {{"Slot/chassis number", 1, 253},
      {"Port/slot number", 1, 128},
      {"Port number", 1, 64},
      {"Sub-Interface number", 1, 4094}}},
    {"port-channel", if_mask::ethernet_port_channel, 2, one_number | sub_interface,
     "Port Channel interface",
     {{"Port Channel number", 1, 4096}, {"Sub-interface number", 1, 4093}}, 4},
    {"vlan", if_mask::vlan, 2, one_number, "Vlan interface",
     {{"Vlan interface number", 1, 4094}}},
    {"loopback", if_mask::loopback, 2, one_number, "Loopback interface",
     {{"Virtual interface number", 0, 32768}}},
    {"mgmt", if_mask::mgmt, 4, one_number, "Management interface",
     {{"Management interface number", 0, 0}}},
    {"tunnel", if_mask::tunnel, 2, one_number, "Tunnel interface",
     {{"Tunnel interface number", 0, 65535}}},
    {"nve", if_mask::nve, 3, one_number, "nve interface",
     {{"NVE interface number", 1, 4}}},
};
// clang-format on
static_assert(std::size(switch_types) <= interface_table_reply_t::max_rows);

// Unlike `set_text_field`, this may fill the field to its last byte.
template <size_t size>
void fill_field(char (&field)[size], const char* text)
{
    std::memset(field, 0, size);
    if (text)
        std::memcpy(field, text, strnlen(text, size));
}

} // namespace

void qel_intf_help_info_reset(qel_intf_help_info_* info, const char* title)
{
    *info = {};
    fill_field(info->title, title);
}

int qel_intf_help_info_add(qel_intf_help_info_* info, const char* label, uint32_t low,
                           uint32_t high)
{
    if (info->count < 0 || info->count >= qel_intf_help_info_::max_fields)
        return -1;
    qel_intf_help_field_t& field = info->fields[info->count++];
    fill_field(field.label, label);
    field.low = low;
    field.high = high;
    return 0;
}

void set_interface_table_entry(interface_table_entry_* row, uint64_t mask, const char* name,
                               uint32_t min_len, uint32_t format, const char* verify_func,
                               const char* enum_func, const char* lib,
                               const qel_intf_help_info_* help, uint16_t flags)
{
    *row = {};
    row->mask = mask;
    set_text_field(row->name, name);
    row->min_len = min_len;
    row->format = format;
    set_text_field(row->verify_func, verify_func);
    set_text_field(row->enum_func, enum_func);
    set_text_field(row->lib, lib);
    row->help = *help;
    row->flags = flags;
}

void fill_interface_rows(std::span<const interface_type_t> types, interface_table_entry_* rows)
{
    for (const interface_type_t& type : types) {
        qel_intf_help_info_ help;
        qel_intf_help_info_reset(&help, type.title);
        for (const auto& field : type.fields)
            if (field.label)
                qel_intf_help_info_add(&help, field.label, field.low, field.high);
        set_interface_table_entry(rows++, type.mask, type.name, type.min_len, type.format,
                                  owner_verify_function, owner_enum_function, owner_module, &help,
                                  type.flags);
    }
}

void im_get_interface_table(interface_table_reply_t* reply)
{
    std::memset(reply, 0, sizeof *reply);
    fill_interface_rows(switch_types, reply->rows);
    reply->last_row = std::size(switch_types) - 1;
}
