// What runs inside a job's process: a handler function, or the program of a pipe stage.
#pragma once

#include "cli_tirel/params/cli_tirel_params.h"

struct tirel_process_t;
struct tirel_token_list_t;

// Results of a handler run that are not the handler's own.
constexpr int TIREL_EOL_NO_TRANSPORT = 1;
constexpr int TIREL_PIPE_NOT_STARTED = -6;
constexpr int TIREL_EOL_NO_LIBRARY = -10;
constexpr int TIREL_EOL_NO_FUNCTION = -12;
constexpr int TIREL_EOL_LOADER_ERROR = -13;

// The raw wait status of the last handler job.
extern int g_cli_eol_exit_status;

extern "C" {

// Loads and calls the node's handler in this process, and accounts for the command. The result is
// the handler's without QEL_RESULT_NO_ACCOUNTING, the accounting step's when that fails, 109 when
// members of a range failed, or one of the codes above. `unused` is not interpreted.
int tirel_execute_eol_function(const eol_node_t* node, param_info_cpp_* block, int unused);
// The same, but 1 for a null node.
int tirel_launch_eol(const eol_node_t* node, param_info_cpp_* block, int unused);

// Reports a handler that a signal other than SIGINT or SIGPIPE ended.
void tirel_log_eol_failed(const tirel_process_t* process);

int tirel_set_eol_exit_status(int status);
int tirel_get_eol_exit_status();

// Fills the one process-wide argument vector: the name, then up to 14 non-empty words, without the
// first when it repeats the name. Null when the name is empty or either is null.
char** tirel_pipe_exec_args_list(const char* name, char* const* words);
void tirel_pipe_free_args_list(char** vector);

// Becomes the program that the words name; returns only when that cannot be started.
int tirel_launch_pipe(const tirel_token_list_t* words);

// Prints the block through the `print_pinfo` of the shell's own library.
void tirel_debug_print_pinfo(const param_info_cpp_* block);
}
