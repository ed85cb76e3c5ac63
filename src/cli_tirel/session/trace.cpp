#include "cli_tirel/session/trace.h"

#include <cstdarg>

#include <sys/time.h>

unsigned qel_debug_filter;
FILE* qel_logfp;

void qel_lib_debug_filter_set(unsigned filter)
{
    qel_debug_filter = filter;
}

void tirel_trace(bool with_time, const char* format, ...)
{
    FILE* out = qel_logfp ? qel_logfp : stderr;
    if (with_time) {
        timeval now;
        gettimeofday(&now, nullptr);
        std::fprintf(out, "%ld:%ld: ", static_cast<long>(now.tv_sec),
                     static_cast<long>(now.tv_usec));
    }
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(out, format, arguments);
    va_end(arguments);
    std::fflush(out);
}
