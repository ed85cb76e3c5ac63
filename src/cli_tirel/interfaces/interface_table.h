// The process's interface table: which interface types exist and how their names are written.
#pragma once

#include "platform/interfaces/if_mask.h"
#include "platform/interfaces/table_entry.h"

#include <cstdint>
#include <span>

constexpr int static_interface_table_size = 31;

extern "C" {

/// The installed table; null, with a size of 0 or less, while there is none.
extern interface_table_entry_* g_interface_table;
extern int g_interface_table_size;
extern interface_table_entry_ g_static_iftbl[static_interface_table_size];

/// Installs a table without copying it, and frees nothing.
void tirel_set_interface_table(interface_table_entry_* table, int count);

/// Fetches the shell daemon's table. Gives its row count and a copy that the caller releases with
/// `free`, or -1 with `table` untouched.
int tirel_interface_table_get(int handle, interface_table_entry_** table);

/// Refills the built-in table, and gives its address and its row count.
int tirel_get_static_interface_table(interface_table_entry_** table);

/// Writes the rows allowed by `mask` whose keyword begins with `name` to `matches`, which has room
/// for every row, and gives their number. `best` receives the row whose keyword is `name`, or else
/// the one with the smallest `min_len` that `name` reaches; without either it is left alone.
int cli_tirel_intf_table_entry_get(const char* name, uint64_t mask,
                                   interface_table_entry_** matches, interface_table_entry_** best);

/// Gives 0 for no row, 1 for a unique or exact match and more for an ambiguous name. `entry`
/// receives the row, the first candidate, or null. A null name takes the first allowed row.
int tirel_intf_table_entry_get(const char* name, uint64_t mask, interface_table_entry_** entry);

/// The mask of the one row that the name means; 0 when it means none or several.
uint64_t cli_tirel_interface_mask_match_entry(const char* name, uint64_t mask);
/// The mask of the first row that the name may mean; 0 when there is none.
uint64_t tirel_interface_mask_match_entry(const char* name, uint64_t mask);

int tirel_intf_help_info_reset(qel_intf_help_info_* info, const char* title);
/// Gives 0, or -1 when the description is full.
int tirel_intf_help_info_add(qel_intf_help_info_* info, const char* label, uint32_t low,
                             uint32_t high);
/// Gives 0, or -1 for a null `dst`. A null `src` stands for the empty description.
int tirel_intf_help_info_copy(const qel_intf_help_info_* src, qel_intf_help_info_* dst);
}

/// The rows of the installed table.
std::span<interface_table_entry_> interface_table_rows();

/// Installs the table that the shell daemon serves, straight from the interface manager: for the
/// processes that parse the sessions' lines without being the daemon's clients.
void tirel_install_platform_interface_table();
