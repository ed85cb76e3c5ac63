// Starting programs and waiting for them.
//
// A status is the exit code of a program that exited, the raw wait status of one that a signal
// ended, and -1 when it could not be started or waited for. A program that is not found exits with
// CLIC_STATUS_NOT_RUN. Descriptors other than 0 and 1 that are handed to a call pass to it.
#pragma once

#include "cli_tparser/process/program_arguments.h"

#include <csignal>

constexpr int CLIC_STATUS_NOT_RUN = 127;

/// What the session's signals were set to before a fork.
struct clic_saved_signals_t {
    struct sigaction quit;
    struct sigaction stop;
    struct sigaction interrupt;
    sigset_t mask;
};

/// Forks with the terminal's signals held. The child has the default action for SIGINT; the parent
/// must call clic_restore_signals unless the result is -1.
pid_t clic_fork_with_signals_saved(clic_saved_signals_t& saved);
void clic_restore_signals(const clic_saved_signals_t& saved);

/// The first file of that name on a search path that passes `access` with `mode`, or the name
/// itself when it holds a slash; null when there is none. Valid until the next call.
const char* findpath(const char* search_path, const char* name, int mode);

/// Replaces the process by a program from PATH, which may be a script without an interpreter line.
/// Returns -1 when it cannot.
int clic_execvp(const char* program, const clic_argv_t& argv);

/// The process id of the started program, or -1. It also inherits the descriptor `inherited`.
pid_t clic_fork_exec_nowait(const clic_argv_t& argv, int input, int output, int inherited = -1);
/// The same for a program that Ctrl-C is not to reach.
pid_t clic_fork_exec_background(const clic_argv_t& argv, int inherited = -1);
/// Runs a program and returns its status.
int clic_fork_exec(const clic_argv_t& argv, int input, int output, int inherited = -1);
/// The same for a program that does part of the command, a transfer say: it ends with the session
/// whatever ends that (see ending_watch.h), and Ctrl-C ends it, which gives -1.
int clic_fork_exec_tied(const clic_argv_t& argv, int inherited = -1);
/// Runs `writer | reader`; the writer's status unless that is 0, else the reader's.
int clic_fork_exec_pipe(const clic_argv_t& writer, const clic_argv_t& reader);

/// Waits for a child and returns its status.
int clic_wait(pid_t pid);
/// The same, but Ctrl-C ends the child, and gives -1.
int clic_wait_interruptibly(pid_t pid);
/// The same, but with the raw wait status, which tells an exit code from a signal.
int clic_wait_interruptibly_raw(pid_t pid);

/// A pipe whose ends are closed when a program starts. False after a note in the debug history.
bool clic_make_pipe(unique_fd_c& read_end, unique_fd_c& write_end);

/// Makes the user's default directory the working directory of the process.
void clic_set_default_user_dir();

extern "C" {
pid_t os_syscall_fork();
int os_syscall_execve(const char* path, char* const argv[], char* const environment[]);
}
