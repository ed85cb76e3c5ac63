// The forced modes let a shell go on without the CLI server and the shell daemon, for recovery.
// Both are off unless the settings "forced-mode" and "forced-mode-bash" say otherwise.
#pragma once

extern int g_cli_forced_mode;
// The recovery is a system shell.
extern int g_cli_forced_mode_bash;

// Sets the two from the settings, and returns whether a forced mode is on.
extern "C" int qel_forced_mode_check();
