// Job control: processes joined by pipes, their process group, and the terminal.
#pragma once

#include "cli_tirel/params/cli_tirel_params.h"

#include <sys/types.h>
#include <termios.h>

struct tirel_token_list_t;

enum { ACTION_NO_FORK = 0, ACTION_FORK = 1 };

// Runs either a handler or a program.
struct tirel_process_t {
    const eol_node_t* at_node;
    param_info_cpp_* pinfo;
    int eol_arg;
    tirel_token_list_t* pipe_words;
    pid_t pid; // -1 when it could not be forked
    int completed;
    int stopped;
    int fork_child;
    int status;            // as waitpid gives it
    tirel_process_t* next; // reads this one's output
};

struct tirel_job_t {
    char* command;
    tirel_process_t* first_process;
    pid_t pgid; // 0 until the first process is forked
    termios tmodes;
    int infile;
    int outfile;
    int errfile;
    tirel_job_t* next;
};

// Only while the shell program sets this do jobs get process groups and the terminal.
extern int job_handling;
extern termios g_shell_tmodes;

extern "C" {

// Records. `free_words` says that the processes own their word lists.
tirel_job_t* tirel_add_job_entry();
tirel_process_t* tirel_add_process_entry(tirel_job_t* job, const eol_node_t* node,
                                         param_info_cpp_* block, int eol_arg,
                                         tirel_token_list_t* pipe_words, int fork_child);
void tirel_free_process(tirel_process_t* process, int free_words);
void tirel_delete_job_entry(tirel_job_t* job, int free_words);

// Starting. The caller forks the first process and waits for it; each process does the same for
// its successor.
void tirel_launch_job_nested(tirel_job_t* job, int foreground);
void tirel_nested_fork(tirel_process_t* process, int foreground, int input, int close_in_child,
                       tirel_job_t* job);
// Sets up a forked child, runs the process and exits. Returns, with 0, only for a null process.
int tirel_launch_process(tirel_process_t* process, pid_t pgid, int input, int output,
                         const int to_close[2], int error_output, int foreground);

// The terminal.
void tirel_give_terminal(pid_t pgid);
int tirel_set_process_group(pid_t pid, pid_t pgid, int foreground, const char* label);
void tirel_put_job_in_foreground(tirel_job_t* job, int resume);
void tirel_put_job_in_background(tirel_job_t* job, int resume);
void tirel_continue_job(tirel_job_t* job, int foreground);

// Status. tirel_mark_process_status returns -1 for a pid of no job.
void tirel_mark_job_as_running(tirel_job_t* job);
void tirel_wait_for_job(tirel_job_t* job);
int tirel_mark_process_status(pid_t pid, int status);
void tirel_update_status();
int tirel_job_is_stopped(const tirel_job_t* job);
int tirel_job_is_completed(const tirel_job_t* job);

void sprintf_job_info(const tirel_job_t* job, const char* status);
// Traces this process's ids.
void getids(const char* label);
}
