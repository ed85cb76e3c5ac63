#include "cli_private/dispatch/server_gone.h"

#include "platform/memory/segment.h"
#include "platform/system/files.h"
#include "platform/system/layout.h"
#include "platform/system/root.h"
#include "platform/transport/zeq.h"

#include <atomic>

#include <fcntl.h>
#include <sys/file.h>

namespace {

/// A new server takes the access point before it replaces the segment: until then only the
/// process that serves tells the two apart.
std::atomic<pid_t> noted_server = 0;

/// Whether the services are being stopped or started. Their owner's shell alone may tell.
bool services_in_change()
{
    const unique_fd_c lock(open(cli_host_path(CLI_SERVICES_LOCK).c_str(), O_RDONLY | O_CLOEXEC));
    return lock && flock(lock.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

} // namespace

void cli_note_server()
{
    noted_server = zeq_sap_owner(ZEQ_SAP_CLI_SERVER);
}

bool cli_server_has_gone(bool after_failure)
{
    if (cli_smalloc_is_stale())
        return true;
    // Asking who serves costs the server a connection: not for every line. The components stop
    // first, while the server still serves.
    const pid_t noted = noted_server;
    return after_failure && noted > 0 &&
           (zeq_sap_owner(ZEQ_SAP_CLI_SERVER) != noted || services_in_change());
}

bool cli_first_to_tell_server_gone()
{
    static std::atomic<bool> told = false;
    return !told.exchange(true);
}
