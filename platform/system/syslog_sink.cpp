// The switch's log is a file under the root, written by whoever may write it.

#include "platform/log/syslog_sink.h"

#include "platform/log/syslog.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"

#include <fcntl.h>

bool syslog_sink_write(std::string_view line)
{
    const unique_fd_c log(open(cli_host_path(CLI_SYSLOG_PATH).c_str(),
                               O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640));
    return log && cli_write_all(log.get(), line);
}

std::chrono::microseconds syslog_sink_now()
{
    return cli_clock_now();
}
