// The requests that every component answers without registering a handler.
#pragma once

namespace debug_request {
/// Sets each flag of "<debug-flag>", or with "no" clears it; without any it lists them all.
constexpr char set_flags[] = "_cli_debug_cli_command";
/// Prints the flags that are set.
constexpr char show_flags[] = "_cli_show_debug_command";
/// Gives the memory that the process has freed back to the system.
constexpr char drain_memory[] = "_cli_drain_memory_command";
} // namespace debug_request

/// The debug flag "cli_debug_requests": the name of each request goes to the debug file.
extern int cli_debug_requests;

/// Part of cli_init.
void cli_register_debug_requests();
