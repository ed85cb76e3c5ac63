// What a session asks of other services before it runs a line. When a service cannot be reached,
// the line is allowed.
#pragma once

extern "C" {
/// The transport handle for the event manager (-1 at load: one is bound for each question), and the
/// seconds that its answer may take.
extern int qel_obr_q_handle;
extern int qel_obr_timeout;
}

/// 1 when the event manager's policy blocks a command.
int qel_check_obr_policy(const char* fq_command);

/// 1 when a remote fabric-access shell must not run a line. Says so when it could not ask.
int qel_fmgr_is_cli_blocked(const char* line);
