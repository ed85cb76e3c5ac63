/*
 * Lets Ctrl-C end the process during a start-up wait: the constructor installs the quitting
 * handler and unblocks SIGINT, and the destructor restores the earlier mask and action.
 */
#include "cli_tparser/shell_api/startup_wait.h"

#include "platform/system/files.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

void clic_wait_sigint_exit(int)
{
    cli_write_all(STDOUT_FILENO, "\n");
    _exit(EXIT_SUCCESS);
}

} // namespace

startup_wait_c::startup_wait_c(const char* waiter)
{
    // The handler leaves through _exit, which does not flush stdio, so earlier output is written
    // out now.
    std::fflush(stdout);
    struct sigaction quit {};
    quit.sa_handler = clic_wait_sigint_exit;
    if (sigaction(SIGINT, &quit, &m_action) != 0) {
        std::printf("%% Error installing signal in %s\n", waiter);
        std::exit(-1);
    }
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, &m_mask);
}

startup_wait_c::~startup_wait_c()
{
    // The mask goes back first, so where SIGINT was blocked before, a late Ctrl-C stays pending
    // for the restored handler.
    sigprocmask(SIG_SETMASK, &m_mask, nullptr);
    sigaction(SIGINT, &m_action, nullptr);
}
