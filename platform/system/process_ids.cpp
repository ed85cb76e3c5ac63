#include "platform/system/process_ids.h"

#include "platform/system/files.h"

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

uint32_t dreft_get_epid()
{
    return getpid();
}

pid_t dreft_get_pid_from_epid(uint32_t epid)
{
    // Unlike a null signal, a process descriptor also tells a process that has ended but is not
    // reaped yet. The last one is kept, since a session asks about one component line after line.
    static pid_t watched_pid = 0;
    static unique_fd_c watched;

    const auto pid = static_cast<pid_t>(epid);
    if (pid <= 0)
        return -1;
    if (pid != watched_pid || !watched) {
        watched_pid = pid;
        watched.reset(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
        if (!watched)
            return kill(pid, 0) == 0 || errno == EPERM ? pid : -1;
    }
    pollfd ended{watched.get(), POLLIN, 0};
    if (poll(&ended, 1, 0) <= 0)
        return pid;
    watched.reset();
    return -1;
}

pid_t dreft_get_thread_pid()
{
    return gettid();
}
