// The shell settings that the shell daemon keeps for all sessions.
#pragma once

#include <cstddef>
#include <cstdint>

struct qel_cfg_info_t {
    char hostname[64];
    int32_t syslog_level; // negative: the default
    int32_t sup_state;
    int32_t user_mode;
    int32_t console_timeout; // idle minutes; 0: the default
    int32_t vty_timeout;
    int32_t max_concurrent_sessions; // 0: unchanged
    int32_t reserved[2];
    int32_t abs_timeout;    // minutes
    int32_t logout_warning; // seconds before the absolute time-out; 0: the default
    int32_t log_all;
};
static_assert(sizeof(qel_cfg_info_t) == 108 && offsetof(qel_cfg_info_t, abs_timeout) == 96);

constexpr char qeld_default_hostname[] = "switch";

constexpr int QEL_HOSTNAME_CHANGED = 9876;

// Applies the record to the session. Returns QEL_HOSTNAME_CHANGED or 0; null is ignored.
extern "C" int tirel_update_cli_configuration(const qel_cfg_info_t* record);

// Each of these moves the logout warning, and lets it be shown again.
void tirel_set_absolute_timeout(int minutes);
void tirel_set_logout_warning_lead(int seconds);
