// The shell's own syslog messages.
#pragma once

#include "platform/log/syslog.h"

extern syslog_facility_t syslog_fac_LOG_QELD;

enum {
    QELD_SYSLOG_CONFIG_I,          // user, session id
    QELD_SYSLOG_EOL_ERR,           // function, library, signal
    QELD_SYSLOG_PARSE_TREE_UPDATE, // what happened
    QELD_SYSLOG_PARSE_TREE_ERR     // what went wrong
};

// Emits the message when the facility's level admits it; other codes do nothing. Returns 0.
extern "C" int tirel_generate_syslog(int code, const char* first, const char* second, int number);

// Sets the facility's level; a negative one restores the default.
void tirel_set_syslog_level(int level);
