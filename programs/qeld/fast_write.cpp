/*
 * Runs a shell for each save request and answers when that shell ends. start() refuses bad or
 * forbidden requests at once; otherwise it parks the request in m_running under the shell's pid.
 * collect() reaps ended children and uses the pid to find the request to answer.
 */
#include "programs/qeld/fast_write.h"

#include "platform/runtime/system_manager.h"
#include "platform/system/root.h"
#include "platform/system/syserr.h"
#include "programs/qeld/access.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char save_command[] = "write memory";

// 0 or an errno value.
int spawn_shell(pid_t& pid)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    // The daemon blocks the signals that it reads.
    sigset_t none;
    // A signal mask survives exec, so without an empty one the shell would start with the daemon's
    // signals blocked.
    sigemptyset(&none);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    const std::string shell = cli_host_path(CLI_PROGRAM_DIR) + "/qel";
    const char* const arguments[] = {"qel", "-c", save_command, nullptr};
    const int error = posix_spawn(&pid, shell.c_str(), &files, &attributes,
                                  const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return error;
}

} // namespace

void fast_writer_c::start(zeq_message_ptr request)
{
    if (!zeq_payload_as<sysmgr_fast_write_t>(request.get()))
        return answer(request.get(), EINVAL);
    if (!may_run_exec_command(zeq_sender_uid(request.get()), save_command))
        return answer(request.get(), EACCES);
    pid_t pid = 0;
    if (const int error = spawn_shell(pid))
        return answer(request.get(), error);
    // The map now owns the request. A shell that has already ended is not missed, since its pid
    // stays reserved until collect() waits for it.
    m_running[pid] = std::move(request);
}

void fast_writer_c::collect()
{
    int status = 0;
    // Several children may end behind a single SIGCHLD, so this goes on until none is left to
    // reap. Children without a parked request are reaped and otherwise ignored.
    for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;)
        if (const auto ended = m_running.extract(pid))
            answer(ended.mapped().get(), status == 0 ? 0 : EIO);
}

void fast_writer_c::answer(zeq_ref_t request, int error) const
{
    // start() also answers requests whose payload did not fit; those get number 0.
    const auto* asked = zeq_payload_as<sysmgr_fast_write_t>(request);
    const sysmgr_fast_write_t reply{asked ? asked->number : 0, error ? syserr_status(error) : 0};
    zeq_reply(m_handle, request, &reply, sizeof reply);
}
