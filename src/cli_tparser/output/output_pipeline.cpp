#include "cli_tparser/output/output_pipeline.h"

#include "cli_tparser/process/spawn.h"
#include "cli_tparser/session/clic.h"

#include <cerrno>

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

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
    session.exec_cmd_list(commands, m_pids, read_end.release(), STDOUT_FILENO);
    dup2(write_end.get(), STDOUT_FILENO);
    return true;
}

void output_pipeline_c::finish()
{
    if (!is_running())
        return;
    // What a filter that has ended did not take must not turn up on the terminal later.
    if (std::fflush(stdout) != 0)
        __fpurge(stdout);
    dup2(m_saved_output.get(), STDOUT_FILENO);
    m_saved_output.reset();
    std::clearerr(stdout);
    clic_c::wait_cmd_list(std::exchange(m_pids, {}));
}
