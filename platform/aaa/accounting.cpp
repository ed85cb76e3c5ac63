/*
 * Appends command records to the log straight from the process that calls it. One function-local
 * static object holds the descriptor, the heading and the failure state between calls, so most
 * records cost a single write. No lock guards that object, so appends must not overlap.
 */
#include "platform/aaa/accounting.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/aaa/identity.h"
#include "platform/log/syslog.h"
#include "platform/system/root.h"

namespace {

int open_log()
{
    constexpr mode_t mode = 0622;
    constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    const std::string path = cli_host_path(AAA_ACCOUNTING_LOG);
    const int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
    // The exclusive create fails when the log already exists; this plain open then leaves the
    // file's mode as it stands.
    if (fd < 0)
        return open(path.c_str(), flags);
    fchmod(fd, mode); // whatever the umask
    return fd;
}

class accounting_log_c {
public:
    void append(const char* text)
    {
        // The heading time starts at 0, so the first record comes through here too, and that is
        // what opens the log.
        if (const time_t now = time(nullptr); now != m_heading_time)
            renew_heading(now);
        m_record.assign(m_heading).append(text);
        // A record must not be able to pass for two.
        std::ranges::replace(m_record, '\n', ' ');
        m_record += '\n';

        const bool written = write(m_fd, m_record.data(), m_record.size()) >= 0;
        // Only the first of a run of failures reaches the syslog; a successful write arms the
        // message again.
        if (!written && !m_failing)
            cli_syslog(LOG_ERR, "Cannot write to %s", AAA_ACCOUNTING_LOG);
        m_failing = !written;
    }

private:
    // Once a second is also often enough to notice that the log has been removed.
    void renew_heading(time_t now)
    {
        // A link count of 0 means the file was unlinked while open, and further records would go
        // to a file without a name.
        struct stat status;
        if (m_fd >= 0 && fstat(m_fd, &status) == 0 && status.st_nlink == 0) {
            close(m_fd);
            m_fd = -1;
        }
        if (m_fd < 0)
            m_fd = open_log();

        char stamp[32];
        tm local;
        strftime(stamp, sizeof stamp, "%Y-%m-%d %T", localtime_r(&now, &local));
        m_heading = std::string(stamp) + " user=" + aaa_user_name(geteuid()) +
                    " pid=" + std::to_string(getpid()) + " cmd=";
        m_heading_time = now;
    }

    int m_fd = -1;
    bool m_failing = false;
    time_t m_heading_time = 0;
    std::string m_heading;
    std::string m_record;
};

} // namespace

void aaa_accounting_log(const char* text)
{
    static accounting_log_c log;
    if (text)
        log.append(text);
}

bool aaa_accounting_create_log()
{
    const int fd = open_log();
    return fd >= 0 && close(fd) == 0;
}
