#include "cli_tirel/daemon/notifications.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "cli_tirel/session/session.h"
#include "platform/log/debug.h"
#include "platform/system/forced_mode.h"

#include <cstdlib>

namespace {

void subscribe(int handle, uint32_t opcode)
{
    constexpr int option_bits = 0xffff;
    const int options = zeq_options_get(handle, opcode);
    if (options < 0 ||
        zeq_options_set(handle, opcode, (options | ZEQ_OPTION_SUBSCRIBE) & option_bits) < 0)
        CLI_TRACE(trace_bit::daemon, "Could not register for opcode %u", opcode);
}

// The failed request has said so. Returns only when a forced mode lets the session go on.
void do_without_daemon()
{
    if (!g_cli_forced_mode && !qel_forced_mode_check())
        std::exit(1);
    if (g_cli_forced_mode_bash) {
        std::fflush(nullptr);
        if (std::system("/bin/bash") < 0)
            std::perror("/bin/bash");
        std::exit(1);
    }
}

} // namespace

void qel_register_for_cli_config_updates(int handle)
{
    for (const uint32_t opcode : qeld_notifications)
        if (opcode != INTERFACE_TABLE_UPDATE || !g_xmlin_mode)
            subscribe(handle, opcode);

    interface_table_entry_* table = nullptr;
    const int count = g_xmlin_mode ? tirel_get_static_interface_table(&table)
                                   : tirel_interface_table_get(handle, &table);
    if (count < 0) {
        if (g_xmlin_mode)
            return;
        do_without_daemon();
    }
    tirel_set_interface_table(table, count);
}
