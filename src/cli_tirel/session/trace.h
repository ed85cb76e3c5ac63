// The shell service layer's own trace stream.
#pragma once

#include "platform/log/debug.h"

extern unsigned qel_debug_filter;
// Standard error while null.
extern FILE* qel_logfp;

extern "C" void qel_lib_debug_filter_set(unsigned filter);

// Bits of qel_debug_filter.
namespace tirel_trace_bit {
constexpr unsigned entry = 0x20;
constexpr unsigned errors = 0x100;
constexpr unsigned completion = 0x10000;
constexpr unsigned uri = 0x800000;
} // namespace tirel_trace_bit

void tirel_trace(bool with_time, const char* format, ...) CLI_PRINTF(2, 3);

#define TIREL_TRACE_IF(bit, with_time, ...)                                                        \
    do {                                                                                           \
        if (qel_debug_filter & tirel_trace_bit::bit) [[unlikely]]                                  \
            tirel_trace(with_time, __VA_ARGS__);                                                   \
    } while (false)
#define TIREL_TRACE(bit, ...) TIREL_TRACE_IF(bit, true, __VA_ARGS__)
#define TIREL_TRACE_PLAIN(bit, ...) TIREL_TRACE_IF(bit, false, __VA_ARGS__)
#define TIREL_TRACE_ENTRY() TIREL_TRACE(entry, " Func Trace: <<< %s >>>\n", __func__)
