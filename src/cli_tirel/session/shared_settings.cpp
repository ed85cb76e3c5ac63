#include "cli_tirel/session/shared_settings.h"

#include "cli_private/common/session_seam.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/session/shell_syslog.h"
#include "platform/system/forced_mode.h"
#include "platform/values/text.h"

#include <climits>

namespace {

constexpr int default_warning_lead = 20; // seconds

int warning_lead = default_warning_lead;

void place_logout_warning()
{
    const int64_t point = int64_t{g_cli_abs_timeout} * 60 - warning_lead;
    g_cli_logout_warning = static_cast<int>(std::clamp<int64_t>(point, 0, INT_MAX));
    g_cli_logout_warning_printed = 0;
}

// A new host name is no reason to undo a time-out that the session has set for itself.
void take_idle_timeout(int& timeout, int configured, bool hostname_changed)
{
    if (!hostname_changed || timeout == default_idle_timeout)
        timeout = configured != 0 ? configured : default_idle_timeout;
}

void decide_config_mode()
{
    if (g_cli_sup_state != sup_state_active)
        return;
    g_cli_config_mode =
        (g_cli_generic_option & QEL_OPTION_SYSTEM_SESSION) || g_cli_user_mode == user_mode_normal;
    if (!g_cli_config_mode && g_cli_user_mode == user_mode_initializing) {
        std::puts("System is still initializing");
        std::puts("Configuration mode is blocked until system is ready");
    }
}

} // namespace

void tirel_set_absolute_timeout(int minutes)
{
    g_cli_abs_timeout = minutes;
    place_logout_warning();
}

void tirel_set_logout_warning_lead(int seconds)
{
    warning_lead = seconds > 0 ? seconds : default_warning_lead;
    place_logout_warning();
}

int tirel_update_cli_configuration(const qel_cfg_info_t* record)
{
    if (!record)
        return 0;

    const std::string hostname(get_text_field(record->hostname));
    const bool changed = hostname != qel_get_clic_hostname();
    qel_set_clic_hostname(hostname.c_str());
    g_cli_sup_state = record->sup_state;
    g_cli_user_mode = record->user_mode;

    take_idle_timeout(g_cli_console_timeout, record->console_timeout, changed);
    take_idle_timeout(g_cli_vty_timeout, record->vty_timeout, changed);
    tirel_set_absolute_timeout(record->abs_timeout);
    tirel_set_logout_warning_lead(record->logout_warning);
    g_cli_log_all = record->log_all;
    if (record->max_concurrent_sessions != 0)
        g_cli_max_concurrent_sessions = record->max_concurrent_sessions;

    if (!g_cli_forced_mode) {
        decide_config_mode();
        tirel_set_syslog_level(record->syslog_level);
    }
    return changed ? QEL_HOSTNAME_CHANGED : 0;
}
