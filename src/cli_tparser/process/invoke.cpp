// The session's ways to run programs: alone, in the background, through a shell, as a pipeline.
#include "cli_tparser/process/spawn.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/log/debug.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_program(const std::string& path)
{
    struct stat status;
    return access(path.c_str(), R_OK | X_OK) == 0 && stat(path.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

/// Puts the working directory back on leaving a scope.
class working_directory_guard_c {
public:
    working_directory_guard_c() = default;
    working_directory_guard_c(const working_directory_guard_c&) = delete;
    working_directory_guard_c& operator=(const working_directory_guard_c&) = delete;
    ~working_directory_guard_c()
    {
        if (m_directory && fchdir(m_directory.get()) != 0)
            cli_debug_history("sys: Couldn't restore directory %s", std::strerror(errno));
    }

private:
    unique_fd_c m_directory{open(".", O_PATH | O_CLOEXEC)};
};

} // namespace

int clic_c::get_command_fullpath(fixed_string_c& out, std::string_view text) const
{
    text = text_trim(text);
    const std::string word(text.substr(0, text.find(' ')));
    const bool found = !m_program_directory.empty() && word.find('/') == std::string::npos &&
                       is_program(m_program_directory + word);
    out = found ? m_program_directory.c_str() : "";
    return found;
}

std::string clic_c::program_path(const std::string& program) const
{
    if (fixed_string_c directory; get_command_fullpath(directory, program))
        return directory.c_str() + program;
    if (!program.starts_with("/orva/") && !program.starts_with("/tamber/"))
        return program;
    std::string path = cli_host_path(program);
    // A line-card shell may run under a root that was never laid out.
    if (program.starts_with(CLI_PROGRAM_DIR) && !is_program(path))
        path = cli_install_dir() + "/bin" + program.substr(std::strlen(CLI_PROGRAM_DIR));
    return path;
}

bool clic_c::prepare_command(std::string_view text, clic_command_t& command) const
{
    if (fixed_string_c directory; get_command_fullpath(directory, text))
        command = {clic_split_args(text)};
    else if (!clic_parse_args(text, command))
        return false;

    clic_argv_t& argv = command.argv;
    // The diff pipe names its files as the switch knows them.
    if ((argv[0] == "tee" || argv[0] == "qel-diff.sh") && argv.size() > 1 &&
        argv[1].starts_with("/volatile/"))
        argv[1] = cli_host_path(argv[1]);
    argv[0] = program_path(argv[0]);
    return true;
}

int clic_c::invoke(std::string_view text) const
{
    clic_command_t command;
    if (!prepare_command(text, command))
        return -1;
    return clic_fork_exec(command.argv, STDIN_FILENO, STDOUT_FILENO, command.secret.get());
}

int clic_c::invoke_argv(clic_argv_t argv, int inherited) const
{
    if (argv.empty())
        return -1;
    argv[0] = program_path(argv[0]);
    return clic_fork_exec(argv, STDIN_FILENO, STDOUT_FILENO, inherited);
}

int clic_c::invoke_tied(clic_argv_t argv, int inherited) const
{
    if (argv.empty())
        return -1;
    argv[0] = program_path(argv[0]);
    return clic_fork_exec_tied(argv, inherited);
}

pid_t clic_c::invoke_in_background(std::string_view text) const
{
    clic_command_t command;
    if (!prepare_command(text, command))
        return -1;
    return clic_fork_exec_background(command.argv, command.secret.get());
}

int clic_c::invoke_with_shell(const std::string& text) const
{
    const working_directory_guard_c directory;
    clic_set_default_user_dir();
    setenv("TMOUT", std::to_string(idle_timer.timeout()).c_str(), 1);
    return clic_fork_exec({"sh", "-c", text}, STDIN_FILENO, STDOUT_FILENO);
}

int clic_c::exec(std::string_view text) const
{
    fixed_string_c directory;
    if (!get_command_fullpath(directory, text))
        return CLI_ERROR;
    clic_argv_t argv = clic_split_args(text);
    argv[0].insert(0, "./");
    const working_directory_guard_c working_directory;
    std::fflush(nullptr);
    if (chdir(directory.c_str()) == 0)
        clic_execvp(argv[0].c_str(), argv);
    return CLI_ERROR;
}

void clic_c::exec_cmd_list(const string_array_c& commands, clic_pids_t& pids, int input,
                           int output) const
{
    unique_fd_c next_input(input == STDIN_FILENO ? -1 : input);
    unique_fd_c last_output(output == STDOUT_FILENO ? -1 : output);
    const auto hand_over = [](unique_fd_c& fd, int standard) {
        return fd ? fd.release() : standard;
    };
    setenv("QEL_PAGE_LINES", std::to_string(terminal.length).c_str(), 1);

    for (uint32_t i = 0; i < commands.count(); ++i) {
        wrq_sched_may_yield();
        clic_command_t command;
        if (!prepare_command(commands[i], command)) {
            std::fprintf(stderr, "%% %s\n",
                         command.refusal.empty() ? "Incomplete or invalid output filter"
                                                 : command.refusal.c_str());
            return;
        }
        unique_fd_c stage_input = std::exchange(next_input, {}), stage_output;
        if (i + 1 == commands.count())
            stage_output = std::exchange(last_output, {});
        else if (!clic_make_pipe(next_input, stage_output))
            return;

        const pid_t pid =
            clic_fork_exec_nowait(command.argv, hand_over(stage_input, STDIN_FILENO),
                                  hand_over(stage_output, STDOUT_FILENO), command.secret.get());
        if (pid < 0) {
            CLI_SYSLOG(msg_error_CLIC_FAILED_EXEC, command.argv[0].c_str(), errno);
            return;
        }
        pids.push_back(pid);
    }
}

int clic_c::wait_cmd_list(const clic_pids_t& pids)
{
    int first_failure = 0;
    for (const pid_t pid : pids)
        if (const int status = clic_wait_interruptibly(pid); first_failure == 0)
            first_failure = status;
    return first_failure;
}

int clic_c::invoke_cmd_list(string_array_c& commands, int input, int output) const
{
    clic_pids_t pids;
    exec_cmd_list(commands, pids, input, output);
    const bool all_started = pids.size() == commands.count();
    const int status = wait_cmd_list(pids);
    commands.clear();
    return status == 0 && !all_started ? -1 : status;
}

int clic_c::invoke_with_filter(std::string_view text)
{
    string_array_c& commands = pager.commands();
    clic_xlate_filter_commands(commands, terminal.length, terminal.width);
    commands.push_front(text);
    idle_timer.restart();
    return invoke_cmd_list(commands, STDIN_FILENO, STDOUT_FILENO);
}
