/*
 * Resets, locks, fills and compares configuration files for the commands that work on them.
 * Callers pass paths of the switch, which are turned into host paths just before a system call or
 * a program uses them. Comparisons run the cdiff program into a temporary file and judge it by its
 * exit code. Many failures travel as false plus errno, so errno has to survive until the message
 * is printed, and is set to 0 where it would name a wrong cause.
 */
#include "cli_tparser/builtins/candidate.h"

#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/process/spawn.h"
#include "platform/log/debug.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/config_lock.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/values/string.h"
#include "platform/values/text.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The reverse of diff, where 0 stands for no differences.
constexpr int cdiff_found = 0, cdiff_none = 1;

/// The exit code; for a program that a signal ended, as a shell gives it. The usual status would
/// not do: a hang-up would pass for "no differences".
int run_cdiff(const std::string& from, const std::string& to, const clic_argv_t& options,
              int output)
{
    constexpr int signal_base = 128;
    clic_argv_t argv{cli_host_path(CLI_PROGRAM_DIR) + "/cdiff", cli_host_path(from),
                     cli_host_path(to)};
    argv.insert(argv.end(), options.begin(), options.end());
    // Empties the buffer before the process forks, so that the child has no copy of pending text
    // to write a second time.
    std::fflush(stdout);
    const pid_t pid = clic_fork_exec_nowait(argv, STDIN_FILENO, output);
    int status = 0;
    if (pid < 0 || TEMP_FAILURE_RETRY(waitpid(pid, &status, 0)) != pid)
        return -1;
    // A hang-up, signal 1, becomes 129, which the callers treat as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : signal_base + WTERMSIG(status);
}

} // namespace

std::string clic_config_path(std::string_view name)
{
    return std::string(CLIC_CONFIG_DIR).append("/").append(name);
}

// For "candidate-config" this is ".candidate-config.orig" in the same directory.
std::string clic_snapshot_path(std::string_view name)
{
    return clic_config_path(".").append(name).append(".orig");
}

bool clic_valid_config_filename(std::string_view name)
{
    return name.find('/') == name.npos;
}

// After a refusal errno is the one that access set; clic_readable_config_c depends on it.
bool clic_can_access(const std::string& path, int mode)
{
    return !path.empty() && access(cli_host_path(path).c_str(), mode) == 0;
}

std::optional<std::string> clic_read_startup()
{
    return cli_read_file(cli_host_path(cli_startup_config_as_loaded()));
}

bool clic_file_copy_startup(clic_c&, const char* name)
{
    uid_t uid;
    gid_t gid;
    clic_get_cli_tamber_uid(&uid, &gid);
    // To lchown an id of -1 means "leave as it is", so it would not report the missing account.
    // With errno at 0 the caller's message gets no unrelated cause.
    if (uid == static_cast<uid_t>(-1) || gid == static_cast<gid_t>(-1)) {
        cli_debug_history("sys: clic_get_cli_tamber_uid: %s", "Couldn't get uid for cli or tamber");
        errno = 0;
        return false;
    }
    const std::optional<std::string> startup = clic_read_startup();
    // Only a missing start-up configuration counts as empty. After any other read error the
    // candidate and its snapshot are left untouched.
    if (!startup && errno != ENOENT)
        return false;

    // Copies show no one what the start-up configuration does not; their owner edits them.
    const mode_t mode =
        cli_saved_config_copy_mode(cli_host_path(CLI_STARTUP_CONFIG)) | S_IRUSR | S_IWUSR;
    // A file counts as unchanged while it is exactly as old as its snapshot.
    timespec now;
    // Read once for both files, as two readings could differ.
    clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[] = {now, now};
    for (const std::string& path : {clic_config_path(name), clic_snapshot_path(name)}) {
        const std::string file = cli_host_path(path);
        // The times are set before lchown gives the file away, because setting explicit times
        // takes the owner or a privileged process.
        if (!cli_replace_file(file, startup.value_or(""), mode) ||
            utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        // Failing to change the owner is logged but does not fail the reset.
        if (lchown(file.c_str(), uid, gid) != 0) {
            const int error = errno;
            cli_debug_history("sys: Couldn't give away %s", path.c_str());
            errno = error;
        }
    }
    return true;
}

// Its lock file is one that the services make at start.
static_assert(std::string_view(CLIC_CANDIDATE) == CLI_OWNERS_LOCK_FILES[0]);

bool clic_lock_candidate(const clic_c& session)
{
    fixed_string_c holder, since;
    if (cli_lock_config_file(CLIC_CANDIDATE, session.user.name.c_str(), holder, since))
        return true;
    std::printf("%% %s\n", clic_candidate_lock_refusal(holder, since).c_str());
    return false;
}

// Without a holder the reason comes from errno, so call this right after the failed lock, before
// anything else can change it.
std::string clic_candidate_lock_refusal(const fixed_string_c& holder, const fixed_string_c& since)
{
    // A full disk is no reason to blame another user.
    if (holder.empty())
        return text_format("Cannot lock %s: %s", CLIC_CANDIDATE, std::strerror(errno));
    // Whoever holds the lock wrote these texts.
    return text_format("%s locked by %s at %s", CLIC_CANDIDATE,
                       text_visible(holder.c_str()).c_str(), text_visible(since.c_str()).c_str());
}

bool clic_save_edited_file(clic_c& session)
{
    // Having no edited file counts as success.
    if (!session.is_file_config() || session.save_nv_db())
        return true;
    clic_print_failure("% Error saving " + session.edited_file);
    return false;
}

clic_temp_file_c::~clic_temp_file_c()
{
    if (*this)
        unlink(cli_host_path(m_path).c_str());
}

bool clic_temp_file_c::take_running_config() const
{
    return *this && clic_take_served_config(m_path) == CLI_OK;
}

int clic_take_served_config(const char* path, std::optional<unsigned> saved)
{
    std::string text;
    const int result =
        saved ? cli_get_saved_config(*saved, text) : cli_get_running_config(text, nullptr, false);
    if (result != CLI_OK) {
        // The server's own result is returned, and whatever errno held before is not shown as its
        // cause.
        errno = 0;
        return result;
    }
    // O_NOFOLLOW refuses a symbolic link at the end of the path. The mode 0600 applies just when
    // the file is created here.
    unique_fd_c file(open(cli_host_path(path).c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The result of close counts too, since a write error may show up only there. Releasing the
    // descriptor first keeps the destructor from closing it a second time.
    return file && cli_write_all(file.get(), text) && close(file.release()) == 0 ? CLI_OK
                                                                                 : CLI_ERROR;
}

void clic_print_cause(int error)
{
    if (error != 0)
        std::printf("%% %s\n", std::strerror(error));
}

void clic_print_failure(const std::string& message)
{
    // Saved first, because printf may change errno.
    const int error = errno;
    std::printf("%s\n", message.c_str());
    clic_print_cause(error);
}

std::optional<unsigned> clic_saved_config_number(const std::string& path)
{
    for (unsigned number = 0; number < CLI_SAVED_CONFIG_COUNT; ++number)
        if (path == cli_saved_config_path(number))
            return number;
    return std::nullopt;
}

clic_readable_config_c::clic_readable_config_c(const std::string& path)
{
    // An empty path is taken as it is, so path() stays empty.
    if (path.empty() || clic_can_access(path, R_OK)) {
        m_path = path;
        return;
    }
    // The start-up configuration as it was taken is the start-up configuration to one who may not
    // read it.
    const auto number = path == CLI_STARTUP_AS_LOADED ? 0 : clic_saved_config_number(path);
    // errno still comes from the access check above. A file that is missing, or one that is no
    // saved configuration, leaves the path empty.
    if (errno != EACCES || !number)
        return;
    // path() then names a temporary file that is removed with this object, so keep the object for
    // as long as the path is in use.
    m_copy.emplace();
    if (*m_copy && cli_get_saved_config(*number, m_copy->path()) == CLI_OK)
        m_path = m_copy->path();
}

clic_difference_t clic_write_difference(const std::string& from, const std::string& to,
                                        const clic_temp_file_c& output)
{
    // Opened without O_CREAT, as the temporary file exists already. O_TRUNC drops what an earlier
    // comparison left in it.
    const int file =
        open(cli_host_path(output.path()).c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    const int code = file < 0 ? -1 : run_cdiff(from, to, {}, file);
    if (cli_debug_commit)
        std::printf("clic: cdiff %s %s > %s ret %d \n", from.c_str(), to.c_str(), output.path(),
                    code);
    // Codes other than 0 and 1 mean failure, including -1 for a program that could not be started
    // and 128 upwards for one that a signal ended.
    return code == cdiff_found  ? clic_difference_t::found
           : code == cdiff_none ? clic_difference_t::none
                                : clic_difference_t::failed;
}

int clic_print_difference(const std::string& from, const std::string& to,
                          const clic_argv_t& options)
{
    // Through a file, so that a pager which is left early does not look like a failure of cdiff.
    const clic_temp_file_c output;
    const int file =
        output ? open(cli_host_path(output.path()).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
    const int code = file < 0 ? -1 : run_cdiff(from, to, options, file);
    if (cli_debug_commit)
        std::printf("cli: ret %d cdiff %s %s\n", code, from.c_str(), to.c_str());
    // The output is read just for the two codes of a completed comparison, so a partial result of
    // a failed run is not printed.
    const auto text = code == cdiff_found || code == cdiff_none
                          ? cli_read_file(cli_host_path(output.path()))
                          : std::nullopt;
    if (!text) {
        std::printf("%% Couldn't compare the configurations (cdiff)\n");
        return CLI_ERROR;
    }
    std::fwrite(text->data(), 1, text->size(), stdout);
    return CLI_OK;
}
