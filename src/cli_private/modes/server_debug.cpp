/*
 * Formats an event once and records it in the debug history under the calling thread's id; only
 * the optional syslog copy also names the function and line.
 */
#include "cli_private/modes/server_debug.h"

#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/system/process_ids.h"
#include "platform/values/text.h"

int clis_debug_all_g;
int clis_debug_resource_g;

void clis_event(bool to_syslog, const char* function, int line, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = text_vformat(format, arguments);
    va_end(arguments);

    cli_debug_history("[%u]: %s", static_cast<unsigned>(dreft_get_thread_pid()), text.c_str());
    if (to_syslog)
        cli_syslog(LOG_DEBUG, "%s:%d %s", function, line, text.c_str());
}
