#pragma once

// The user's Ctrl-C, as long commands and waits poll for it.

extern "C" {
/// Forgets an earlier interrupt and, unless SIGINT has a handler already, installs one that calls
/// `cmd_control_c_raise`. The handler is looked at once: those who change it later put it back.
void cmd_control_c_monitor();
/// Non-zero while an interrupt is pending.
int cmd_control_c_check();
/// Notes an interrupt; safe in a signal handler.
void cmd_control_c_raise();
void cmd_control_c_clear();
}
