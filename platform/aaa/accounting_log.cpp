/*
 * Carries a record from the shell that ran a command to the service that writes it. The client
 * object sends the text over a binding that it keeps and waits for an errno value; the serving
 * function takes the user and process from the request itself, checks that user and hands the text
 * to the log object. Both ends keep their state in function-local statics without a lock, so calls
 * on one end must not overlap. On either side a run of failures is put in the syslog once.
 */
#include "platform/aaa/accounting_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/aaa/identity.h"
#include "platform/log/syslog.h"
#include "platform/system/root.h"
#include "platform/system/users.h"
#include "platform/values/text.h"

namespace {

/// Longer texts are cut there: no command line comes near it.
constexpr size_t longest_record = 65536;

int open_log()
{
    constexpr mode_t owner_only = 0600;
    constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    const std::string path = cli_host_path(AAA_ACCOUNTING_LOG);
    int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, owner_only);
    if (fd >= 0) {
        fchmod(fd, owner_only); // whatever the umask
        return fd;
    }
    // An existing log is opened without being created, and loses only the write bits of group and
    // others: mode 0622 becomes 0600 and 0664 becomes 0644, while 0640 has neither bit and is not
    // touched.
    fd = open(path.c_str(), flags);
    struct stat status {};
    if (fd >= 0 && fstat(fd, &status) == 0 && (status.st_mode & 022) != 0)
        fchmod(fd, status.st_mode & 07755);
    return fd;
}

class accounting_log_c {
public:
    int append(uid_t sender, pid_t process, std::string_view text)
    {
        if (const time_t now = time(nullptr); now != m_stamp_time)
            renew_stamp(now);
        // The name of the last sender is kept, since one shell often sends many records in a row.
        // The test for an empty name covers the first record: m_named_user starts at 0, which is
        // also root's uid.
        if (sender != m_named_user || m_user_name.empty()) {
            m_user_name = aaa_user_name(sender);
            m_named_user = sender;
        }
        m_record.assign(m_stamp)
            .append(" user=")
            .append(m_user_name)
            .append(" pid=")
            .append(std::to_string(process))
            .append(" cmd=")
            // A record must not be able to pass for two, nor work the terminal of one who reads it.
            .append(text_visible(text.substr(0, longest_record)))
            .append("\n");

        const bool written = write(m_fd, m_record.data(), m_record.size()) >= 0;
        // Without a descriptor the write fails with EBADF, which tells nothing, so the error kept
        // from the failed open is given instead. errno has to be read before cli_syslog, which may
        // change it.
        const int error = written ? 0 : m_fd < 0 ? m_open_error : errno;
        if (!written && !m_failing)
            cli_syslog(LOG_ERR, "Cannot write to %s: %s", AAA_ACCOUNTING_LOG, std::strerror(error));
        m_failing = !written;
        return error;
    }

private:
    // Once a second is also often enough to notice that the log has been removed.
    void renew_stamp(time_t now)
    {
        struct stat status;
        if (m_fd >= 0 && fstat(m_fd, &status) == 0 && status.st_nlink == 0) {
            close(m_fd);
            m_fd = -1;
        }
        // While the log cannot be opened, this tries again at most once a second, because the
        // stamp is renewed only when the second changes.
        if (m_fd < 0 && (m_fd = open_log()) < 0)
            m_open_error = errno;

        char stamp[32];
        tm local;
        strftime(stamp, sizeof stamp, "%Y-%m-%d %T", localtime_r(&now, &local));
        m_stamp = stamp;
        m_stamp_time = now;
    }

    int m_fd = -1;
    int m_open_error = 0;
    bool m_failing = false;
    time_t m_stamp_time = 0;
    std::string m_stamp;
    uid_t m_named_user = 0;
    std::string m_user_name;
    std::string m_record;
};

/// A shell's way to the service.
class accounting_client_c {
public:
    void send(const char* text)
    {
        // A service that does not answer holds up each command only briefly.
        const cli_duration_t patience =
            m_failing ? std::chrono::milliseconds(100) : std::chrono::seconds(5);
        int error = EIO;
        if (!m_binding)
            m_binding.emplace(ZEQ_SAP_ANY, "accounting");
        if (!*m_binding) {
            error = zeq_errno_get();
        } else if (const auto answer = zeq_request(m_binding->get(), ZEQ_SAP_ACCOUNTING,
                                                   AAA_ACCOUNTING_RECORD_OPCODE, text, patience)) {
            const auto* status = zeq_payload_as<int32_t>(answer.get());
            // An answer from which no status can be read counts as a failure, not as a written
            // record.
            error = status ? *status : EBADMSG;
        } else {
            error = zeq_errno_get();
        }
        if (error != 0 && !m_failing)
            cli_syslog(LOG_ERR, "Cannot write to %s: %s", AAA_ACCOUNTING_LOG, std::strerror(error));
        // This also sets the wait for the next record: 100 ms after a failure, five seconds again
        // after a success.
        m_failing = error != 0;
    }

private:
    std::optional<zeq_binding_c> m_binding;
    bool m_failing = false;
};

} // namespace

void aaa_accounting_log(const char* text)
{
    // Allocated and never deleted, so that no destructor runs at exit and a command that is
    // recorded late can still use the client.
    static accounting_client_c& client = *new accounting_client_c;
    if (text)
        client.send(text);
}

int aaa_accounting_write(uid_t sender, pid_t process, std::string_view text,
                         const std::function<bool(gid_t)>& sender_has_group)
{
    // The sender is checked before the log is touched, so a refused record neither opens the file
    // nor changes the failure state.
    static accounting_log_c log;
    return cli_is_switch_user(sender, sender_has_group) ? log.append(sender, process, text)
                                                        : EACCES;
}

void aaa_accounting_serve(zeq_handle_t handle, zeq_ref_t request)
{
    // Only requests are served; a response must not be answered in its turn.
    if (zeq_is_response(request))
        return;
    const int32_t status =
        zeq_opc_get(request) == AAA_ACCOUNTING_RECORD_OPCODE
            ? aaa_accounting_write(
                  zeq_sender_uid(request), zeq_sender_pid(request), zeq_payload(request),
                  [&](gid_t group) { return zeq_sender_has_group(request, group); })
            : EOPNOTSUPP;
    // A request without a token gets no reply, though its record has been handled all the same.
    if (zeq_rr_token_get(request) != 0)
        zeq_reply(handle, request, &status, sizeof status);
}

bool aaa_accounting_create_log()
{
    const int fd = open_log();
    return fd >= 0 && close(fd) == 0;
}
