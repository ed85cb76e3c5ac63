// Process groups, and who has the terminal.
#include "cli_tirel/jobs/execute.h"
#include "cli_tirel/jobs/jobs.h"
#include "cli_tirel/session/session.h"
#include "platform/log/debug.h"

#include <csignal>
#include <cstdlib>

#include <unistd.h>

int job_handling;
termios g_shell_tmodes;

namespace {

constexpr int shell_terminal = STDIN_FILENO;
constexpr int foreground_checks = 6;

pid_t shell_pgid;

void resume_job(const tirel_job_t& job)
{
    // A job that has no group yet must not be mistaken for the caller's own.
    if (job.pgid > 0 && kill(-job.pgid, SIGCONT) != 0)
        std::perror("kill (SIGCONT)");
}

void wait_for_foreground()
{
    for (int check = 1; tcgetpgrp(shell_terminal) != getpgrp(); ++check) {
        if (check == foreground_checks) {
            std::fprintf(stderr,
                         "Can't put shell in the foreground. pid=%d tcgetpgrp=%d getpgrp=%d",
                         getpid(), tcgetpgrp(shell_terminal), getpgrp());
            std::exit(1);
        }
        kill(-getpgrp(), SIGTTIN);
    }
}

} // namespace

void tirel_give_terminal(pid_t pgid)
{
    // Asking from the background would stop the caller.
    sigset_t stop;
    sigset_t saved;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &stop, &saved);
    tcsetpgrp(shell_terminal, pgid);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

void qel_tamber_init_shell()
{
    if (g_cli_execution_mode)
        return;
    wait_for_foreground();
    for (const int ignored : {SIGQUIT, SIGTTIN, SIGTTOU})
        std::signal(ignored, SIG_IGN);

    shell_pgid = getpid();
    if (getpgrp() != shell_pgid && setpgid(shell_pgid, shell_pgid) != 0) {
        std::perror("Couldn't put the shell in its own process group");
        std::exit(1);
    }
    tirel_give_terminal(shell_pgid);
    tcgetattr(shell_terminal, &g_shell_tmodes);
}

int tirel_set_process_group(pid_t pid, pid_t pgid, int foreground, const char* label)
{
    if (!job_handling)
        return 0;
    CLI_TRACE(trace_bit::handlers, "%s: process %d joins group %d", label, pid, pgid);
    if (setpgid(pid, pgid) != 0)
        std::perror("child");
    if (foreground)
        tirel_give_terminal(pgid);
    return 0;
}

void tirel_put_job_in_foreground(tirel_job_t* job, int resume)
{
    if (!job || !job_handling)
        return;
    tirel_give_terminal(job->pgid);
    if (resume) {
        tcsetattr(shell_terminal, TCSADRAIN, &job->tmodes);
        resume_job(*job);
    }
    tirel_wait_for_job(job);

    tirel_give_terminal(shell_pgid != 0 ? shell_pgid : getpgrp());
    tcgetattr(shell_terminal, &job->tmodes);
    if (g_cli_restore_terminal && !g_cli_execution_mode)
        tcsetattr(shell_terminal, TCSADRAIN, &g_shell_tmodes);
}

void tirel_put_job_in_background(tirel_job_t* job, int resume)
{
    if (job && job_handling && resume)
        resume_job(*job);
}

void tirel_continue_job(tirel_job_t* job, int foreground)
{
    tirel_mark_job_as_running(job);
    if (foreground)
        tirel_put_job_in_foreground(job, 1);
    else
        tirel_put_job_in_background(job, 1);
}

void getids(const char* label)
{
    CLI_TRACE(trace_bit::handlers, "%s: pid %d pgid %d terminal pgid %d ppid %d", label, getpid(),
              getpgrp(), tcgetpgrp(shell_terminal), getppid());
}
