#pragma once

/// Runs a command on another host, with this process's input and output, and returns its exit
/// status. `password` is "fd:N" for the descriptor that holds it; it, `vrf` and `command` may be
/// "none".
int run_remote_command(const char* host, const char* vrf, const char* password,
                       const char* command);
