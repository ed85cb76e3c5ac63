#pragma once

// The debug history, which is always kept, and traces, which a filter word switches on.

#include "platform/values/printf_check.h"

#include <cstdio>
#include <string>
#include <vector>

extern "C" {
/// Selects traces by the bits of `trace_bit`.
extern unsigned g_cli_lib_debug_filter;
/// The debug file; while null, traces go to the syslog.
extern FILE* g_cli_lib_debug_fp;
}

namespace trace_bit {
constexpr unsigned general = 0x1;
constexpr unsigned component_wait = 0x4;
constexpr unsigned parsing = 0x8;
constexpr unsigned handlers = 0x100;
constexpr unsigned parameter_block = 0x10000;
constexpr unsigned timing = 0x100;
constexpr unsigned interface_parser = 0x20000;
constexpr unsigned daemon = 0x100000;
constexpr unsigned role_attributes = 0x200000;
/// Echoes the debug history as traces.
constexpr unsigned history = 0x80000000;
} // namespace trace_bit

/// Records an event in this process's debug history. The text starts with its category: "log: ".
void cli_debug_history(const char* format, ...) CLI_PRINTF(1, 2);
/// The latest events, oldest first.
std::vector<std::string> cli_debug_history_read();
void cli_debug_history_clear();

/// Writes to the debug file, or to standard error while there is none.
void buginf(const char* format, ...) CLI_PRINTF(1, 2);

/// Without a debug file the full form also goes to standard output.
enum class trace_form { brief, full };
void cli_trace(trace_form form, const char* function, int line, const char* format, ...)
    CLI_PRINTF(4, 5);

/// Trace when a bit is set in the filter; the arguments are evaluated only then.
#define CLI_TRACE(bits, ...) CLI_TRACE_IF(g_cli_lib_debug_filter&(bits), brief, __VA_ARGS__)
#define CLI_TRACE_FULL(bits, ...) CLI_TRACE_IF(g_cli_lib_debug_filter&(bits), full, __VA_ARGS__)
#define CLI_TRACE_IF(condition, form, ...)                                                         \
    do {                                                                                           \
        if (condition) [[unlikely]]                                                                \
            cli_trace(trace_form::form, __func__, __LINE__, __VA_ARGS__);                          \
    } while (false)
