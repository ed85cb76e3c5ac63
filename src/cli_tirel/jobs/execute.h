// Runs a command's handler function as a job.
#pragma once

#include "cli_tirel/params/cli_tirel_params.h"

extern "C" {

// Runs the handler in a child, or in this process when the command or the process asks for that,
// and puts the terminal back afterwards. The result is 0 for success and for a command that
// bootstrap mode or the execution filter skips; -1 when no process could be made; the number of
// the signal that ended the handler; else the handler run's result as an exit code, never 0.
// `mode_path` is that of the current mode, and may be null.
int tirel_execute_command(const eol_node_t* node, param_info_cpp_* block, int free_words,
                          const char* mode_path);

// QEL_MODE_CONFIG, QEL_MODE_EXEC or QEL_MODE_OTHER.
int get_prc_mode_from_path(const char* mode_path);

// Waits until the shell is in the terminal's foreground, and gives it a process group of its own.
// Ends the process when it cannot. Does nothing for a session without a user.
void qel_tamber_init_shell();
}
