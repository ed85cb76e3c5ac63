// Debug events of the server state and the definition reader.
#pragma once

#include "platform/log/debug.h"

extern "C" {
/// While set, events go to the syslog too: all of them, or those about resources.
extern int clis_debug_all_g;
extern int clis_debug_resource_g;
}

void clis_event(bool to_syslog, const char* function, int line, const char* format, ...)
    CLI_PRINTF(4, 5);

/// Records an event in the debug history under the thread's id, and on request in the syslog.
#define CLIS_EVENT(to_syslog, ...) clis_event(to_syslog, __func__, __LINE__, __VA_ARGS__)
