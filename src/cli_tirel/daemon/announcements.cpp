#include "cli_tirel/daemon/announcements.h"

#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "cli_tirel/session/session.h"
#include "platform/log/debug.h"
#include "platform/runtime/system_manager.h"
#include "platform/system/syserr.h"

#include <cerrno>
#include <random>

#include <unistd.h>

namespace {

constexpr int debug_config_done = 0x400000; // in g_cli_debug_filter
constexpr std::chrono::seconds fast_copy_timeout{120};

terminal_kind_t terminal_kind()
{
    const char* name = ttyname(STDIN_FILENO);
    if (!name)
        return terminal_kind_t::none;
    const std::string_view device = name;
    if (device.starts_with("/dev/ttyS"))
        return terminal_kind_t::console;
    return device.starts_with("/dev/pts") ? terminal_kind_t::pseudo : terminal_kind_t::other;
}

// Null when the configuration was saved, else why not.
const char* await_fast_copy(uint32_t token)
{
    const auto answer =
        zeq_receive(qel_internal_q_handle, {.timeout = fast_copy_timeout, .token = token});
    if (!answer) {
        const int error = zeq_errno_get();
        zeq_forget(qel_internal_q_handle, token);
        return std::strerror(error);
    }
    int status = 0;
    const int result = sysmgrcmn_nbr_fast_write_mem(answer.get(), &status);
    CLI_TRACE(trace_bit::daemon, "Fast copy status %#x", static_cast<unsigned>(status));
    return result != 0 ? syserr2str(result) : nullptr;
}

} // namespace

int tirel_cfg_cmd_done_notify()
{
    if (g_cli_generic_option & QEL_OPTION_NO_CONFIG_NOTIFICATION)
        return 0;
    if (g_cli_debug_filter & debug_config_done)
        std::puts("ZEQ_OPC_QEL_CFG_CMD_DONE Notification sent");

    // This runs for every line of a configuration, and mostly nobody listens.
    if (!zeq_has_subscribers(ZEQ_OPC_QEL_CFG_CMD_DONE))
        return 0;
    const int handle = open_cli_zeq_handle();
    if (handle < 1)
        return 0;
    const qeld_config_done_t notice{terminal_kind()};
    zeq_send(handle, ZEQ_SAP_SUBSCRIBERS, ZEQ_OPC_QEL_CFG_CMD_DONE, &notice, sizeof notice,
             nullptr);
    close_cli_zeq_handle(handle);
    return 0;
}

int tirel_raise_config_done_notification(int)
{
    return tirel_cfg_cmd_done_notify();
}

int tirel_is_fast_copy_enabled()
{
    return g_fast_copy_enabled;
}

void tirel_fast_copy_config()
{
    if (!g_fast_copy_enabled || (g_cli_generic_option & QEL_OPTION_SYSTEM_SESSION))
        return;
    std::fputs("Performing fast copy of configuration", stderr);

    zeq_ref_t sent = nullptr;
    if (const int status =
            sysmgrcmn_nbs_fast_write_mem(qel_internal_q_handle, std::random_device()(), &sent)) {
        std::fprintf(stderr, "Fast copy request failed: %s\n", syserr2str(status));
        return;
    }
    if (const char* failure = await_fast_copy(zeq_rr_token_get(zeq_message_ptr(sent).get())))
        std::fprintf(stderr, "Fast copy failed: %s\n", failure);
    else
        std::fputs("done.\n", stderr);
}
