#include "platform/runtime/process_watch.h"

#include "platform/runtime/msg_que.h"
#include "platform/system/files.h"

#include <map>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::map<pid_t, unique_fd_c> watches;

} // namespace

pid_t dreft_get_pid_by_name(const char* name)
{
    const zeq_sap_t sap = cli_get_comp_sap(name);
    return sap > 0 ? zeq_sap_owner(sap) : -1;
}

int dreft_procterm_notify(pid_t pid)
{
    unique_fd_c& watch = watches[pid];
    if (!watch)
        watch.reset(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    return watch.get();
}

void dreft_procterm_unnotify(pid_t pid)
{
    // Somebody may be polling the number, so it stays open, for something that never happens.
    const auto watch = watches.find(pid);
    if (watch != watches.end() && watch->second)
        dup3(unique_fd_c(eventfd(0, EFD_CLOEXEC)).get(), watch->second.get(), O_CLOEXEC);
}
