/*
 * Starts, watches and stops one background program by means of a pid file, whose flock tells
 * whether the program lives. start() takes the lock before it forks, and the child carries the
 * same open file through exec, so the lock lasts until the last copy of that descriptor is closed.
 * is_running() probes the lock, and stop() relies on that probe before each signal and while it
 * waits. The forked pid stays in m_child until ending() reaps it.
 */
#include "programs/qelctl/service.h"

#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::chrono::seconds STOP_TIMEOUT{10};
/// Where a service keeps its pid file open.
constexpr int PID_FILE_FD = 3;

} // namespace

std::string service_c::pid_path() const
{
    return cli_host_path("/var/run/" + m_name + ".pid");
}

std::string service_c::log_path() const
{
    return cli_host_path("/var/log/" + m_name + ".log");
}

bool service_c::is_running() const
{
    const unique_fd_c file(open(pid_path().c_str(), O_RDONLY | O_CLOEXEC));
    // A shared lock is refused while the service holds its exclusive one. If it is granted,
    // closing the file on return drops it again; a file that cannot be opened counts as not
    // running.
    return file && flock(file.get(), LOCK_SH | LOCK_NB) != 0;
}

pid_t service_c::pid() const
{
    return text_to_number<pid_t>(text_trim(cli_read_file(pid_path()).value_or(""))).value_or(0);
}

std::string service_c::log() const
{
    return cli_read_file(log_path()).value_or("");
}

bool service_c::start(const std::vector<std::string>& arguments) const
{
    const unique_fd_c pid_file(
        open(pid_path().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    const unique_fd_c log(
        open(log_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0640));
    const unique_fd_c nothing(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!pid_file || !log || !nothing || flock(pid_file.get(), LOCK_EX | LOCK_NB) != 0)
        return false;

    const std::string program = cli_host_path(CLI_PROGRAM_DIR) + "/" + m_name;
    std::vector<const char*> argv{m_name.c_str()};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child != 0) {
        m_child = child;
        m_ending.clear();
        return child > 0;
    }

    // The service writes its own pid, so that none runs without one whenever we are killed.
    setsid();
    if (cli_write_all(pid_file.get(), std::to_string(getpid()) + "\n") && chdir("/") == 0) {
        dup2(nothing.get(), STDIN_FILENO);
        dup2(log.get(), STDOUT_FILENO);
        dup2(log.get(), STDERR_FILENO);
        dup2(pid_file.get(), PID_FILE_FD);
        // dup2() does nothing if the pid file already is descriptor 3, which would leave
        // close-on-exec set and lose the lock at execv().
        fcntl(PID_FILE_FD, F_SETFD, 0);
        closefrom(PID_FILE_FD + 1);
        execv(program.c_str(), const_cast<char**>(argv.data()));
    }
    std::perror(program.c_str());
    _exit(EXIT_FAILURE);
}

std::string service_c::ending() const
{
    int status = 0;
    // A child can be reaped only once, so its ending is kept as text and m_child is reset; later
    // calls return the kept text.
    if (m_child > 0 && waitpid(m_child, &status, WNOHANG) == m_child) {
        m_child = 0;
        m_ending = WIFSIGNALED(status) ? strsignal(WTERMSIG(status))
                                       : "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return m_ending;
}

bool service_c::stop() const
{
    const auto ended = [this] { return !is_running(); };
    for (const int signal : {SIGTERM, SIGKILL}) {
        const pid_t process = ended() ? 0 : pid();
        if (process <= 0)
            break;
        kill(process, signal);
        // A stopped process would not act on SIGTERM until it is continued.
        kill(process, SIGCONT);
        cli_wait_until(STOP_TIMEOUT, ended);
    }
    return ended();
}
