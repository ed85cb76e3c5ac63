// The rows of the interface table, which says how the names of each interface type are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

/// The forms of the id that follows a type's keyword: those that a row accepts, or the one typed.
namespace if_format {
constexpr uint32_t one_number = 1;
constexpr uint32_t two_numbers = 2;
constexpr uint32_t three_numbers = 4;
constexpr uint32_t sub_interface = 8;
} // namespace if_format

struct qel_intf_help_field_t {
    char label[64]; ///< zero-filled, and so without a terminator when it is 64 characters long
    uint32_t low;
    uint32_t high;
};

/// The help texts and bounds of a type's id fields, in the order in which they are typed.
struct qel_intf_help_info_ {
    static constexpr int max_fields = 5;

    qel_intf_help_field_t fields[max_fields];
    char title[64]; ///< zero-filled, like a label
    int32_t count;
};
static_assert(sizeof(qel_intf_help_info_) == 428);

struct interface_table_entry_ {
    uint64_t mask; ///< the one bit of the type
    char name[33];
    char reserved1[3];
    uint32_t min_len; ///< the shortest abbreviation that selects this row among several
    uint32_t format;
    char verify_func[48];
    char enum_func[48];
    char lib[24]; ///< the owner's module; empty when the type has no owner
    qel_intf_help_info_ help;
    uint16_t flags;
    char reserved2[6];
};
static_assert(sizeof(interface_table_entry_) == 608);
static_assert(offsetof(interface_table_entry_, min_len) == 44);
static_assert(offsetof(interface_table_entry_, help) == 172);
static_assert(offsetof(interface_table_entry_, flags) == 600);

/// The payload of the shell daemon's reply to the interface-table request.
struct interface_table_reply_t {
    static constexpr int max_rows = 24;

    interface_table_entry_ rows[max_rows];
    int32_t last_row; ///< the number of rows minus one
    uint32_t reserved;
};
static_assert(offsetof(interface_table_reply_t, last_row) == 14592);

void qel_intf_help_info_reset(qel_intf_help_info_* info, const char* title);
/// Gives 0, or -1 when the description is full.
int qel_intf_help_info_add(qel_intf_help_info_* info, const char* label, uint32_t low,
                           uint32_t high);

/// Fills a whole row. Texts that are too long are cut.
void set_interface_table_entry(interface_table_entry_* row, uint64_t mask, const char* name,
                               uint32_t min_len, uint32_t format, const char* verify_func,
                               const char* enum_func, const char* lib,
                               const qel_intf_help_info_* help, uint16_t flags);

/// A row as a table in the source states it.
struct interface_type_t {
    struct field_t {
        const char* label;
        uint32_t low;
        uint32_t high;
    };

    const char* name;
    uint64_t mask;
    uint32_t min_len;
    uint32_t format;
    const char* title;
    field_t fields[4]; ///< up to the first without a label
    uint16_t flags = 0;
};

/// Fills `rows` from `types`, naming the interface manager's library as the owner of each.
void fill_interface_rows(std::span<const interface_type_t> types, interface_table_entry_* rows);

/// The interface types of this switch: the shell daemon's reply.
void im_get_interface_table(interface_table_reply_t* reply);

/// Stands in `ids` for a number that is yet to be typed.
constexpr int if_number_unread = -1;

/// Holds number `index` of a port's name to what the inventory has after the numbers before it.
/// Gives 0 and the bounds when it lies within them or is `if_number_unread`; non-zero when it does
/// not, or when the inventory has nothing to say about it.
int cli_validate_param(uint64_t mask, const int* ids, int index, int* min, int* max);
