// qeld, the shell daemon: keeps the shell settings, the aliases and the persistent variables,
// serves the interface table and the event policy, and tells every session when something changes.
//
// It stays in the foreground, is ready once its access point is bound, and ends on SIGTERM.
#include "platform/system/files.h"
#include "programs/qeld/service.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

int fail(const char* what, int error)
{
    std::fprintf(stderr, "qeld: %s: %s\n", what, std::strerror(error));
    return 1;
}

unique_fd_c catch_signals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGCHLD, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGTERM, SIGINT, SIGCHLD})
        sigaddset(&signals, number);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    return unique_fd_c(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
}

int serve_until_stopped(shell_service_c& service, zeq_handle_t handle, int signals)
{
    for (;;) {
        pollfd sources[] = {{signals, POLLIN, 0}, {handle, POLLIN, 0}};
        if (poll(sources, std::size(sources), -1) < 0 && errno != EINTR)
            return fail("cannot wait for requests", errno);

        signalfd_siginfo signal;
        while (sources[0].revents && read(signals, &signal, sizeof signal) > 0) {
            if (signal.ssi_signo != SIGCHLD)
                return 0;
            service.on_child_ended();
        }
        while (auto request = zeq_receive(handle, {.timeout = cli_duration_t::zero()}))
            service.serve(std::move(request));
    }
}

} // namespace

int main(int argc, char**)
{
    if (argc != 1) {
        std::fputs("usage: qeld\nServes the shells of the switch under $QEL_ROOT.\n", stderr);
        return 2;
    }
    const unique_fd_c signals = catch_signals();
    if (!signals)
        return fail("cannot catch signals", errno);

    daemon_state_c state;
    if (const int error = state.load())
        return fail("cannot read the store", error);
    const zeq_binding_c endpoint(ZEQ_SAP_SHELL_DAEMON, "qeld");
    if (!endpoint)
        return fail("cannot take the shell daemon's access point", zeq_errno_get());

    shell_service_c service(endpoint.get(), state);
    return serve_until_stopped(service, endpoint.get(), signals.get());
}
