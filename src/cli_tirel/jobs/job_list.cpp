// The records of jobs, and what is known of their processes.
#include "cli_tirel/jobs/jobs.h"
#include "cli_tirel/params/param_text.h"
#include "cli_tirel/session/memory.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace {

tirel_job_t* first_job;

// The link that points at `record`, or with null the last link of the list.
template <typename Record>
Record*& link_to(Record*& head, const Record* record = nullptr)
{
    Record** link = &head;
    while (*link && *link != record)
        link = &(*link)->next;
    return *link;
}

// False when there was nothing to record.
bool record_next_child(int options)
{
    int status = 0;
    pid_t pid;
    while ((pid = waitpid(-1, &status, options)) < 0 && errno == EINTR) {
    }
    return tirel_mark_process_status(pid, status) == 0;
}

} // namespace

tirel_job_t* tirel_add_job_entry()
{
    auto* job = new (std::nothrow) tirel_job_t{};
    if (!job || !(job->command = qel_strdup("to be fixed"))) {
        delete job;
        return nullptr;
    }
    job->infile = STDIN_FILENO;
    job->outfile = STDOUT_FILENO;
    job->errfile = STDERR_FILENO;
    tcgetattr(STDIN_FILENO, &job->tmodes);
    return link_to(first_job) = job;
}

tirel_process_t* tirel_add_process_entry(tirel_job_t* job, const eol_node_t* node,
                                         param_info_cpp_* block, int eol_arg,
                                         tirel_token_list_t* pipe_words, int fork_child)
{
    auto* process = job ? new (std::nothrow) tirel_process_t{} : nullptr;
    if (!process)
        return nullptr;
    process->fork_child = fork_child;
    process->pipe_words = pipe_words;
    if (node && !pipe_words) {
        process->at_node = node;
        process->pinfo = block;
        process->eol_arg = eol_arg;
    }
    return link_to(job->first_process) = process;
}

void tirel_free_process(tirel_process_t* process, int free_words)
{
    if (process && free_words)
        tirel_token_list_free(process->pipe_words);
    delete process;
}

void tirel_delete_job_entry(tirel_job_t* job, int free_words)
{
    if (!job)
        return;
    for (tirel_process_t* process = job->first_process; process;)
        tirel_free_process(std::exchange(process, process->next), free_words);
    if (tirel_job_t*& link = link_to(first_job, job))
        link = job->next;
    qel_free(job->command);
    delete job;
}

int tirel_mark_process_status(pid_t pid, int status)
{
    if (pid < 0 && errno != ECHILD)
        std::perror("waitpid");
    for (tirel_job_t* job = first_job; job && pid > 0; job = job->next) {
        for (tirel_process_t* process = job->first_process; process; process = process->next) {
            if (process->pid == pid) {
                process->status = status;
                (WIFSTOPPED(status) ? process->stopped : process->completed) = 1;
                return 0;
            }
        }
    }
    return -1;
}

void tirel_update_status()
{
    while (record_next_child(WNOHANG | WUNTRACED)) {
    }
}

void tirel_wait_for_job(tirel_job_t* job)
{
    while (!tirel_job_is_stopped(job) && !tirel_job_is_completed(job) &&
           record_next_child(WUNTRACED)) {
    }
}

void tirel_mark_job_as_running(tirel_job_t* job)
{
    for (auto* process = job ? job->first_process : nullptr; process; process = process->next)
        process->stopped = 0;
}

int tirel_job_is_stopped(const tirel_job_t* job)
{
    return job && job->first_process && job->first_process->stopped;
}

int tirel_job_is_completed(const tirel_job_t* job)
{
    for (auto* process = job ? job->first_process : nullptr; process; process = process->next)
        if (!process->completed)
            return 0;
    return 1;
}

void sprintf_job_info(const tirel_job_t* job, const char* status)
{
    std::fprintf(stderr, "%ld (%s): %s\n", static_cast<long>(job->pgid), status, job->command);
}
