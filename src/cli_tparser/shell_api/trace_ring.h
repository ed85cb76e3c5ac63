// The last lines that the session ran, for whoever looks at the process with a debugger.
#pragma once

#include <cstdint>

struct cli_history_entry_t {
    /// '*' while the line runs, '+' once it is being executed, then ' ' or '-' for its outcome. The
    /// entry that will be used next reads "<next>" from here on.
    char status;
    char line[79]; ///< padded with zeros; not terminated when full
    int32_t result;
};
static_assert(sizeof(cli_history_entry_t) == 84);

/// The ring is made of the entries 1 to CLI_HISTORY_LAST.
constexpr int CLI_HISTORY_LAST = 99;

extern "C" {
extern cli_history_entry_t g_cli_history[CLI_HISTORY_LAST + 2];
/// The entry of the latest line.
extern int g_cli_history_index;
}
