// Starting the processes of a job.
#include "cli_tirel/handlers/handler_run.h"
#include "cli_tirel/jobs/jobs.h"
#include "cli_tirel/session/session.h"
#include "platform/editor/editor.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/handler_process.h"
#include "platform/system/clock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int no_descriptor = -1;

// No failure may turn into success on its way through eight bits.
int exit_code_of(int result)
{
    const auto code = static_cast<int>((result < 0 ? -int64_t{result} : result) & 0xff);
    return code == 0 && result != 0 ? 1 : code;
}

void finish(tirel_process_t& process, int result)
{
    process.status = W_EXITCODE(exit_code_of(result), 0);
    process.completed = 1;
}

void reap(tirel_process_t& process)
{
    while (!process.completed) {
        if (waitpid(process.pid, &process.status, 0) >= 0) {
            process.completed = 1;
        } else if (errno != EINTR) {
            std::perror("waitpid");
            finish(process, 1);
        }
    }
}

void set_signals(std::initializer_list<int> signals, void (*action)(int))
{
    for (const int number : signals)
        std::signal(number, action);
}

void move_descriptor(int from, int to)
{
    if (from != to) {
        dup2(from, to);
        close(from);
    }
}

void join_group(tirel_job_t& job, pid_t pid)
{
    if (job.pgid == 0)
        job.pgid = pid;
    tirel_set_process_group(pid, job.pgid, 0, "child");
}

[[noreturn]] void run_in_child(tirel_process_t& process, int foreground, int input, int to_close,
                               tirel_job_t& job)
{
    cli_sleep(std::chrono::microseconds(1)); // lets the parent set the process group first
    if (g_cli_tecla_handle && qel_internal_q_handle > 0)
        gl_watch_fd(g_cli_tecla_handle, qel_internal_q_handle, GLFD_READ, nullptr, nullptr);
    cli_set_forked_child();

    int to_successor[2] = {no_descriptor, job.outfile};
    if (process.next && pipe(to_successor) != 0) {
        std::perror("pipe");
        _exit(1);
    }
    join_group(job, getpid());
    if (to_close != no_descriptor)
        close(to_close);
    if (process.next) {
        tirel_nested_fork(process.next, foreground, to_successor[0], to_successor[1], &job);
        close(to_successor[0]);
    }
    const int none[] = {no_descriptor, no_descriptor};
    _exit(tirel_launch_process(&process, job.pgid, input, to_successor[1], none, job.errfile,
                               foreground));
}

} // namespace

int tirel_launch_process(tirel_process_t* process, pid_t pgid, int input, int output,
                         const int to_close[2], int error_output, int foreground)
{
    if (!process)
        return 0;
    if (!g_cli_execution_mode) {
        tirel_set_process_group(getpid(), pgid != 0 ? pgid : getpid(), foreground, "child");
        set_signals({SIGINT, SIGQUIT, SIGTTIN, SIGTTOU, SIGCHLD}, SIG_DFL);
        set_signals({SIGTSTP}, SIG_IGN);
    }
    set_signals({SIGHUP, SIGTERM, SIGPIPE}, SIG_DFL);
    set_signals({SIGALRM}, SIG_IGN);

    move_descriptor(input, STDIN_FILENO);
    move_descriptor(output, STDOUT_FILENO);
    move_descriptor(error_output, STDERR_FILENO);
    for (const int descriptor : {to_close[0], to_close[1]})
        if (descriptor != no_descriptor)
            close(descriptor);

    int result = 0;
    if (process->at_node) {
        getids("COMMAND");
        result = tirel_launch_eol(process->at_node, process->pinfo, process->eol_arg);
    }
    cmd_xml_end_transaction();
    if (process->pipe_words) {
        getids("PIPE");
        result = tirel_launch_pipe(process->pipe_words);
    }
    if (process->next) {
        std::fflush(stdout);
        if (output != STDOUT_FILENO)
            close(STDOUT_FILENO);
        reap(*process->next);
    }

    set_signals({SIGPIPE, SIGINT, SIGHUP}, SIG_DFL);
    std::fflush(nullptr);
    _exit(exit_code_of(result));
}

void tirel_nested_fork(tirel_process_t* process, int foreground, int input, int close_in_child,
                       tirel_job_t* job)
{
    // Only a handler without neighbours can do without a process of its own.
    const bool alone = process == job->first_process && !process->next;
    if (process->fork_child == ACTION_NO_FORK && process->at_node && alone) {
        finish(*process,
               tirel_execute_eol_function(process->at_node, process->pinfo, process->eol_arg));
        if (job->outfile != STDOUT_FILENO)
            close(job->outfile);
        return;
    }

    // Or the child would write the buffered text again, and move the shared position of a script on
    // standard input back over what was read ahead.
    std::fflush(nullptr);
    std::fflush(stdin);
    process->pid = fork();
    if (process->pid < 0) {
        std::perror("fork");
        finish(*process, 1);
        return;
    }
    if (process->pid == 0)
        run_in_child(*process, foreground, process == job->first_process ? job->infile : input,
                     close_in_child, *job);
    join_group(*job, process->pid);
    if (process->pid == job->pgid)
        reap(*process);
}

void tirel_launch_job_nested(tirel_job_t* job, int foreground)
{
    if (!job || !job->first_process)
        return;
    tirel_nested_fork(job->first_process, foreground, job->infile, no_descriptor, job);
    tirel_put_job_in_foreground(job, 0);
}
