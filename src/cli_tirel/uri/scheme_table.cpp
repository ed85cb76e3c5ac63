#include "cli_tirel/session/memory.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/session/trace.h"
#include "cli_tirel/uri/shell_uri.h"
#include "platform/system/forced_mode.h"
#include "platform/uri/locations.h"

#include <algorithm>

tirel_uri_entry_t tirel_uri_table[] = {
    {URI_FTP, "", "", "Enter URL \"ftp:[//[username[:password]@]server][/path]\"", 1, 1},
    {URI_TFTP, "", "", "Enter URL \"tftp:[//server[:port]][/path]\"", 1, 1},
    {URI_SCP, "scp", "scp:", "Enter URL \"scp:[//[username@]server][/path]\"", 1, 1},
    {URI_SFTP, "", "", "Enter URL \"sftp:[//[username@]server][/path]\"", 1, 1},
    {URI_HTTP, "", "", "Enter URL \"http:[//server][/path]\"", 1, 1},
    {URI_NVRAM, "", "", "", 0, 0},
    {URI_BOOTFLASH, "", "", "Enter URL \"bootflash:[//sup-#][/path]\"", 1, 0},
    {URI_SLOT0, "slot0", "slot0:", "", 1, 0},
    {URI_LOGFLASH, "logflash", "logflash:", "", 1, 0},
    {URI_USB1, "usb1", "usb1:", "", 1, 0},
    {URI_USB2, "usb2", "usb2:", "", 1, 0},
    {URI_DEBUG, "debug", "debug:", "", 1, 0},
    {URI_SYSTEM, "", "", "", 0, 0},
    {URI_CORE, "", "", "Enter URL \"core://<module-number>/<process-id>[/instance-num]\"", 1, 1},
    {URI_VOLATILE, "", "", "", 1, 0},
    {URI_QUILEX, "", "", "Enter URL \"quilex://node-<slot-number>-<node number>/<path>\"", 1, 1},
    {URI_LOG, "", "", "Enter URL \"log:[//<module-number>]/<filename>\"", 1, 1},
    {URI_MODFLASH, "", "", "Enter URL \"modflash://<server>/<path>\"", 1, 0},
};
int tirel_uri_table_size = std::size(tirel_uri_table);

namespace {

template <typename Test>
int find_row(Test test)
{
    const auto* row = std::ranges::find_if(tirel_uri_table, test);
    return row != std::end(tirel_uri_table) ? static_cast<int>(row - tirel_uri_table) : -1;
}

void refresh_row(tirel_uri_entry_t& row)
{
    const char* scheme = uri_map_get_scheme_from_uri_type(row.mask);
    if (!scheme) {
        TIREL_TRACE_PLAIN(uri, "Scheme was found to be NULL for uri type %d\n", int(row.mask));
        return;
    }
    TIREL_TRACE_PLAIN(uri, "Initializing uri %s\n", scheme);
    row.platform_valid = g_cli_forced_mode || tirel_uri_platform_validate(scheme);
    if (!row.platform_valid) {
        TIREL_TRACE_PLAIN(uri, "uri %s not applicable to current platform\n", scheme);
        return;
    }
    robust_strncpy(row.scheme, scheme);
    std::snprintf(row.scheme_prefix, sizeof row.scheme_prefix, "%s:", scheme);
}

} // namespace

int tirel_uri_table_get_entry_by_scheme(const char* scheme)
{
    return tirel_uri_table_get_entry_by_scheme_suffix("", scheme);
}

int tirel_uri_table_get_entry_by_scheme_suffix(const char* suffix, const char* name)
{
    if (!name)
        return -1;
    const std::string_view wanted = name;
    return find_row([&](const tirel_uri_entry_t& row) {
        const std::string_view scheme = row.scheme;
        return !scheme.empty() && wanted.starts_with(scheme) &&
               wanted.substr(scheme.size()) == suffix;
    });
}

int tirel_uri_table_get_entry_by_mask(uint32_t mask)
{
    return find_row([&](const tirel_uri_entry_t& row) { return row.mask == mask; });
}

int tirel_uri_platform_validate(const char* scheme)
{
    const int status = urifs_scheme_validate(scheme);
    if (status != 0)
        TIREL_TRACE_PLAIN(uri, "%s %s %x\n", __func__, scheme, unsigned(status));
    return status == 0;
}

void tirel_init_uri_param_dont_reset()
{
    std::ranges::for_each(tirel_uri_table, refresh_row);
}

void tirel_init_uri_param()
{
    tirel_init_uri_param_dont_reset();
    robust_strncpy(g_cli_current_scheme, "bootflash");
    robust_strncpy(g_cli_current_dir, uri_map_scheme_directory(g_cli_current_scheme));
    g_cli_current_dir_uri.type = g_cli_current_scheme_uri_mask = URI_BOOTFLASH;
    qel_uri_info_populate(&g_cli_current_dir_uri, g_cli_current_scheme, "", "", "", "", 0, "");
}
