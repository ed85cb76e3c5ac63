#include "cli_tparser/output/output_pipeline.h"

#include "cli_tparser/process/spawn.h"
#include "cli_tparser/session/clic.h"
#include "platform/log/debug.h"
#include "platform/values/text.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// grep says so when no line matched, which is an answer and not a fault.
constexpr std::string_view selecting_programs[] = {"grep", "egrep"};

std::string program_name(std::string_view command)
{
    command = text_trim(command);
    const std::string_view path = command.substr(0, command.find_first_of(" \t"));
    return std::string(path.substr(path.rfind('/') + 1));
}

/// A filter that a later one stopped reading from has done all that was asked of it.
bool did_its_work(const std::string& program, int raw_status)
{
    if (raw_status == -1)
        return false;
    if (WIFSIGNALED(raw_status))
        return WTERMSIG(raw_status) == SIGPIPE;
    const int code = WEXITSTATUS(raw_status);
    return code == 0 || (code == 1 && std::ranges::find(selecting_programs, program) !=
                                          std::end(selecting_programs));
}

} // namespace

bool output_pipeline_c::start(const clic_c& session, const string_array_c& commands)
{
    unique_fd_c read_end, write_end;
    if (!clic_make_pipe(read_end, write_end))
        return false;
    std::fflush(stdout);
    m_saved_output.reset(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    if (!m_saved_output) {
        cli_debug_history("sys: Couldn't set close-on-exec %s", std::strerror(errno));
        return false;
    }
    m_programs.clear();
    for (const char* command : commands)
        m_programs.push_back(program_name(command));
    session.exec_cmd_list(commands, m_pids, read_end.release(), STDOUT_FILENO);
    dup2(write_end.get(), STDOUT_FILENO);
    return true;
}

bool output_pipeline_c::finish()
{
    if (!is_running())
        return true;
    // What a filter that has ended did not take must not turn up on the terminal later.
    if (std::fflush(stdout) != 0)
        __fpurge(stdout);
    dup2(m_saved_output.get(), STDOUT_FILENO);
    m_saved_output.reset();
    std::clearerr(stdout);
    bool succeeded = m_pids.size() == m_programs.size();
    for (size_t i = 0; i < m_pids.size(); ++i)
        succeeded &= did_its_work(m_programs[i], clic_wait_interruptibly_raw(m_pids[i]));
    m_pids.clear();
    return succeeded;
}
