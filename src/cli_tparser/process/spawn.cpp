#include "cli_tparser/process/spawn.h"

#include "cli_private/common/switches.h"
#include "cli_tparser/process/ending_watch.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/log/debug.h"
#include "platform/system/control_c.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

sigset_t held_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGCHLD, SIGHUP, SIGWINCH})
        sigaddset(&set, signal);
    return set;
}

bool hold_signals(clic_saved_signals_t& saved)
{
    // All is read first, so that restoring is right however far the changes got.
    if (sigaction(SIGTSTP, nullptr, &saved.stop) != 0 ||
        sigaction(SIGQUIT, nullptr, &saved.quit) != 0 ||
        sigaction(SIGINT, nullptr, &saved.interrupt) != 0 ||
        sigprocmask(SIG_BLOCK, nullptr, &saved.mask) != 0)
        return false;
    const sigset_t held = held_signals();
    if (signal(SIGTSTP, SIG_IGN) != SIG_ERR && signal(SIGQUIT, SIG_IGN) != SIG_ERR &&
        signal(SIGINT, SIG_IGN) != SIG_ERR && sigprocmask(SIG_BLOCK, &held, nullptr) == 0)
        return true;
    clic_restore_signals(saved);
    return false;
}

int exec_file(const char* path, const clic_argv_t& argv)
{
    std::vector<char*> pointers;
    for (const std::string& word : argv)
        pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return os_syscall_execve(path, pointers.data(), environ);
}

void move_descriptor(int from, int to)
{
    if (from != to) {
        dup2(from, to);
        close(from);
    }
}

[[noreturn]] void become(const clic_argv_t& argv, int inherited)
{
    if (inherited >= 0)
        fcntl(inherited, F_SETFD, 0);
    const char* program = argv.empty() ? "" : argv.front().c_str();
    clic_execvp(program, argv);
    CLI_SYSLOG(msg_error_CLIC_FAILED_EXEC, program, errno);
    _exit(CLIC_STATUS_NOT_RUN);
}

void resume_after_fork(const clic_saved_signals_t& saved)
{
    clic_restore_signals(saved);
    // A shell that runs a script may be in the background, where this would stop it.
    if (!g_cli_execution_mode)
        tcsetpgrp(STDIN_FILENO, getpgrp());
}

int status_of(int raw_status)
{
    return raw_status != -1 && WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : raw_status;
}

/// The raw wait status, or -1.
int wait_for(pid_t pid, bool interruptible)
{
    int status = 0;
    for (;;) {
        wrq_before_yield();
        const pid_t ended = waitpid(pid, &status, 0);
        const int error = errno;
        wrq_after_yield();
        if (ended == pid)
            return status;
        if (error != EINTR)
            return -1;
        if (interruptible && cmd_control_c_check()) {
            // Asked first, so that it can put the terminal back; a second Ctrl-C insists.
            kill(pid, SIGTERM);
            if (waitpid(pid, &status, 0) != pid) {
                kill(pid, SIGKILL);
                wait_for(pid, false);
            }
            return -1;
        }
    }
}

} // namespace

pid_t os_syscall_fork()
{
    return fork();
}

int os_syscall_execve(const char* path, char* const argv[], char* const environment[])
{
    return execve(path, argv, environment);
}

pid_t clic_fork_with_signals_saved(clic_saved_signals_t& saved)
{
    std::fflush(nullptr);
    if (!hold_signals(saved))
        return -1;
    const pid_t pid = os_syscall_fork();
    if (pid < 0) {
        const int error = errno;
        CLI_SYSLOG(msg_error_CLIC_FAILED_FORK);
        std::printf("cli: error forking\n");
        clic_restore_signals(saved);
        errno = error;
    } else if (pid == 0) {
        // The editor blocks every signal around its callbacks; a program must not inherit that.
        sigset_t none;
        sigemptyset(&none);
        signal(SIGINT, SIG_DFL);
        sigprocmask(SIG_SETMASK, &none, nullptr);
    }
    return pid;
}

void clic_restore_signals(const clic_saved_signals_t& saved)
{
    const auto note = [](int result, const char* step) {
        if (result != 0)
            cli_debug_history("sys: %s error %s", step, std::strerror(errno));
    };
    note(sigaction(SIGTSTP, &saved.stop, nullptr), "sigaction SIGSTP");
    note(sigaction(SIGQUIT, &saved.quit, nullptr), "sigaction SIGQUIT");
    note(sigaction(SIGINT, &saved.interrupt, nullptr), "sigaction SIGINT");
    note(sigprocmask(SIG_SETMASK, &saved.mask, nullptr), "sigprockmask");
}

const char* findpath(const char* search_path, const char* name, int mode)
{
    static std::string candidate;
    if (std::strchr(name, '/'))
        return name;
    const std::string_view path = search_path;
    for (size_t start = 0, end = 0; start <= path.size(); start = end + 1) {
        end = std::min(path.find(':', start), path.size());
        candidate = end == start ? "." : path.substr(start, end - start);
        (candidate += '/') += name;
        if (candidate.size() < PATH_MAX && access(candidate.c_str(), mode) == 0)
            return candidate.c_str();
    }
    errno = ENOENT;
    return nullptr;
}

int clic_execvp(const char* program, const clic_argv_t& argv)
{
    const char* search_path = std::getenv("PATH");
    if (argv.empty() || (!std::strchr(program, '/') && (!search_path || !*search_path)))
        return errno = ENOENT, -1;
    const char* path = findpath(search_path, program, X_OK);
    if (!path)
        return -1;
    exec_file(path, argv);
    if (errno != ENOEXEC)
        return -1;

    clic_argv_t script = argv;
    script.front() = path;
    script.insert(script.begin(), "sh");
    const char* shell = std::getenv("EXECSHELL");
    return exec_file(shell ? shell : "/bin/sh", script);
}

namespace {

pid_t start(const clic_argv_t& argv, int input, int output, int inherited, bool tied)
{
    const unique_fd_c given_input(input == STDIN_FILENO ? -1 : input);
    const unique_fd_c given_output(output == STDOUT_FILENO ? -1 : output);
    const pid_t parent = getpid();
    clic_saved_signals_t saved;
    const pid_t pid = clic_fork_with_signals_saved(saved);
    if (pid == 0) {
        if (tied && !clic_tie_to_parent(parent))
            _exit(CLIC_STATUS_NOT_RUN);
        move_descriptor(input, STDIN_FILENO);
        move_descriptor(output, STDOUT_FILENO);
        become(argv, inherited);
    }
    if (pid > 0)
        resume_after_fork(saved);
    return pid;
}

} // namespace

pid_t clic_fork_exec_nowait(const clic_argv_t& argv, int input, int output, int inherited)
{
    return start(argv, input, output, inherited, false);
}

pid_t clic_fork_exec_background(const clic_argv_t& argv, int inherited)
{
    clic_saved_signals_t saved;
    const pid_t pid = clic_fork_with_signals_saved(saved);
    if (pid == 0) {
        signal(SIGINT, SIG_IGN);
        become(argv, inherited);
    }
    if (pid > 0)
        resume_after_fork(saved);
    return pid;
}

int clic_fork_exec(const clic_argv_t& argv, int input, int output, int inherited)
{
    const pid_t pid = clic_fork_exec_nowait(argv, input, output, inherited);
    if (pid < 0) {
        CLI_SYSLOG(msg_error_CLIC_FAILED_EXEC, argv.empty() ? "" : argv.front().c_str(), errno);
        return -1;
    }
    return clic_wait(pid);
}

int clic_fork_exec_tied(const clic_argv_t& argv, int inherited)
{
    const clic_ending_watch_c watch;
    pid_t pid = -1;
    {
        // Until the watch knows the program, a signal that ends the session waits.
        const clic_ending_signals_held_c held;
        pid = start(argv, STDIN_FILENO, STDOUT_FILENO, inherited, true);
        if (pid > 0)
            watch.follow(pid);
    }
    if (pid < 0) {
        CLI_SYSLOG(msg_error_CLIC_FAILED_EXEC, argv.empty() ? "" : argv.front().c_str(), errno);
        return -1;
    }
    const int status = clic_wait_interruptibly(pid);
    watch.follow(0);
    return status;
}

int clic_fork_exec_pipe(const clic_argv_t& writer, const clic_argv_t& reader)
{
    unique_fd_c read_end, write_end;
    if (!clic_make_pipe(read_end, write_end))
        return -1;
    const pid_t reader_pid = clic_fork_exec_nowait(reader, read_end.release(), STDOUT_FILENO);
    if (reader_pid < 0)
        return -1;
    const pid_t writer_pid = clic_fork_exec_nowait(writer, STDIN_FILENO, write_end.release());
    const int writer_status = writer_pid < 0 ? -1 : clic_wait(writer_pid);
    const int reader_status = clic_wait(reader_pid);
    return writer_status != 0 ? writer_status : reader_status;
}

int clic_wait(pid_t pid)
{
    return status_of(wait_for(pid, false));
}

int clic_wait_interruptibly(pid_t pid)
{
    return status_of(wait_for(pid, true));
}

int clic_wait_interruptibly_raw(pid_t pid)
{
    return wait_for(pid, true);
}

bool clic_make_pipe(unique_fd_c& read_end, unique_fd_c& write_end)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        cli_debug_history("sys: Couldn't create pipe %s", std::strerror(errno));
        return false;
    }
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
    return true;
}

void clic_set_default_user_dir()
{
    if (chdir(cli_host_path("/userdata").c_str()) == 0)
        return;
    if (chdir(cli_host_path("/").c_str()) == 0)
        std::printf("%% Warning, couldn't set default directory, Using '/' instead \n");
    else
        std::printf("%% Error, Cannot chdir\n");
}
