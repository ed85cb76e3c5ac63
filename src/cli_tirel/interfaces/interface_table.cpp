#include "cli_tirel/interfaces/interface_table.h"

#include "cli_tirel/daemon/protocol.h"
#include "platform/interfaces/if_index.h"
#include "platform/log/debug.h"
#include "platform/transport/zeq.h"
#include "platform/values/text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

interface_table_entry_* g_interface_table = nullptr;
int g_interface_table_size = 0;

namespace {

constexpr std::chrono::seconds daemon_timeout{30};

// The number of rows of a reply; -1 when the reply cannot be trusted.
int count_rows(std::string_view payload)
{
    constexpr size_t count_offset = offsetof(interface_table_reply_t, last_row);
    int32_t last_row = 0;
    if (payload.size() < count_offset + sizeof last_row)
        return -1;
    std::memcpy(&last_row, payload.data() + count_offset, sizeof last_row);
    if (last_row < -1 || last_row >= interface_table_reply_t::max_rows)
        return -1;

    const auto* rows = reinterpret_cast<const interface_table_entry_*>(payload.data());
    for (int i = 0; i <= last_row; ++i)
        if (rows[i].help.count < 0 || rows[i].help.count > qel_intf_help_info_::max_fields)
            return -1;
    return last_row + 1;
}

void copy_row(const interface_table_entry_& from, interface_table_entry_& to)
{
    to.mask = from.mask;
    set_text_field(to.name, get_text_field(from.name));
    to.min_len = from.min_len;
    to.format = from.format;
    set_text_field(to.verify_func, get_text_field(from.verify_func));
    set_text_field(to.enum_func, get_text_field(from.enum_func));
    set_text_field(to.lib, get_text_field(from.lib));
    tirel_intf_help_info_copy(&from.help, &to.help);
    to.flags = from.flags;
}

/// The names that the shell prints are read back also where a table spells their type otherwise:
/// the built-in table's "ethernet-port-channel" is printed "port-channel".
interface_table_entry_* row_of_canonical_name(std::string_view word, uint64_t mask)
{
    for (interface_table_entry_& row : interface_table_rows())
        if ((row.mask & mask) != 0 && equals_ignoring_case(if_index_keyword(row.mask), word))
            return &row;
    return nullptr;
}

} // namespace

std::span<interface_table_entry_> interface_table_rows()
{
    if (!g_interface_table || g_interface_table_size <= 0)
        return {};
    return {g_interface_table, static_cast<size_t>(g_interface_table_size)};
}

void tirel_set_interface_table(interface_table_entry_* table, int count)
{
    CLI_TRACE(trace_bit::parsing, "%p size of table = %d\n", static_cast<void*>(table), count);
    g_interface_table = table;
    g_interface_table_size = count;
}

void tirel_install_platform_interface_table()
{
    static interface_table_reply_t reply;
    im_get_interface_table(&reply);
    tirel_set_interface_table(reply.rows, reply.last_row + 1);
}

int tirel_interface_table_get(int handle, interface_table_entry_** table)
{
    const auto reply =
        zeq_request(handle, ZEQ_SAP_SHELL_DAEMON, QELD_GET_INTERFACE_TABLE, {}, daemon_timeout);
    const int count = reply ? count_rows(zeq_payload(reply.get())) : -1;
    if (count < 0) {
        std::puts("Could not communicate with qeld");
        return -1;
    }
    auto* copy = static_cast<interface_table_entry_*>(
        std::calloc(static_cast<size_t>(std::max(count, 1)), sizeof(interface_table_entry_)));
    if (!copy)
        return -1;
    const auto* rows = static_cast<const interface_table_entry_*>(zeq_payload_get(reply.get()));
    for (int i = 0; i < count; ++i)
        copy_row(rows[i], copy[i]);
    *table = copy;
    return count;
}

int cli_tirel_intf_table_entry_get(const char* name, uint64_t mask,
                                   interface_table_entry_** matches, interface_table_entry_** best)
{
    if (!name)
        return 0;
    const std::string_view word = name;
    int count = 0;
    uint32_t best_min_len = UINT16_MAX;
    interface_table_entry_* exact = nullptr;
    for (interface_table_entry_& row : interface_table_rows()) {
        const std::string_view keyword = get_text_field(row.name);
        if ((row.mask & mask) == 0 || !starts_with_ignoring_case(keyword, word))
            continue;
        CLI_TRACE(trace_bit::interface_parser, "%s matches %s, min_len %u\n", name, row.name,
                  row.min_len);
        matches[count++] = &row;
        if (!exact && keyword.size() == word.size())
            exact = &row;
        if (word.size() >= row.min_len && row.min_len < best_min_len) {
            *best = &row;
            best_min_len = row.min_len;
        }
    }
    if (exact)
        *best = exact;
    if (count == 0)
        if (interface_table_entry_* row = row_of_canonical_name(word, mask))
            *best = matches[count++] = row;
    return count;
}

int tirel_intf_table_entry_get(const char* name, uint64_t mask, interface_table_entry_** entry)
{
    *entry = nullptr;
    int count = 0;
    for (interface_table_entry_& row : interface_table_rows()) {
        const std::string_view keyword = get_text_field(row.name);
        if ((row.mask & mask) == 0 || (name && !starts_with_ignoring_case(keyword, name)))
            continue;
        CLI_TRACE(trace_bit::parsing, "%s matches %s\n", name ? name : "", row.name);
        if (!name || keyword.size() == std::strlen(name)) {
            *entry = &row;
            return 1;
        }
        if (count++ == 0)
            *entry = &row;
    }
    if (count == 0 && name && (*entry = row_of_canonical_name(name, mask)))
        return 1;
    return count;
}

uint64_t cli_tirel_interface_mask_match_entry(const char* name, uint64_t mask)
{
    interface_table_entry_* row = nullptr;
    return tirel_intf_table_entry_get(name, mask, &row) == 1 ? row->mask : 0;
}

uint64_t tirel_interface_mask_match_entry(const char* name, uint64_t mask)
{
    interface_table_entry_* row = nullptr;
    tirel_intf_table_entry_get(name, mask, &row);
    return row ? row->mask : 0;
}

int tirel_intf_help_info_reset(qel_intf_help_info_* info, const char* title)
{
    qel_intf_help_info_reset(info, title);
    return 0;
}

int tirel_intf_help_info_add(qel_intf_help_info_* info, const char* label, uint32_t low,
                             uint32_t high)
{
    return qel_intf_help_info_add(info, label, low, high);
}

int tirel_intf_help_info_copy(const qel_intf_help_info_* src, qel_intf_help_info_* dst)
{
    if (!dst)
        return -1;
    const qel_intf_help_info_ source = src ? *src : qel_intf_help_info_{};
    tirel_intf_help_info_reset(dst, source.title);
    for (int i = 0; i < std::min(source.count, qel_intf_help_info_::max_fields); ++i)
        tirel_intf_help_info_add(dst, source.fields[i].label, source.fields[i].low,
                                 source.fields[i].high);
    return 0;
}
