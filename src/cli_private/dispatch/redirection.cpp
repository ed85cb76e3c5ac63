#include "cli_private/dispatch/redirection.h"

#include "cli_private/dispatch/output_pipes.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/aaa/role_check.h"
#include "platform/runtime/param_values.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/syserr.h"
#include "platform/uri/locations.h"
#include "platform/uri/remote_copy.h"
#include "platform/values/text.h"
#include "qel/handler.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

int redirection = 0;
int redirection_append = 0;
int has_redirection = 0;
param_info_cpp_* pinfo_redirection = nullptr;
uri_info_t* uri_info_p = nullptr;
std::string redirection_path;
int fd_redir = 0;
int saved_stdout = -1;
bool invoke_uri_copy = false;
int g_cli_zipped_redirection = 0;
std::string filter_redir_str;
std::string filter_redir_log_str;
bool filter_redir_has_secret = false;

namespace {

enum setup_t : int { refused = -1, stays_on_terminal = 0, opened = 1 };

constexpr char default_file_name[] = "cmd_output";
constexpr int max_answer = 285;
constexpr std::string_view local_schemes[] = {"volatile", "bootflash", "usb1", "usb2", "slot0"};
/// Of the remote file's name in the temporary file's, so that the process id and the random
/// letters still fit into a file name.
constexpr size_t max_temporary_name = 200;

constexpr struct {
    uint32_t scheme;
    int (*put)(const uri_copy_request_t&);
    const char* name_in_message;
    const char* before_path;
} remote_schemes[] = {
    {URI_TFTP, uri_copy_tftp_put, "tftp://", ""},
    {URI_FTP, uri_copy_ftp_put, "ftp:", "/"},
    {URI_SCP, uri_copy_scp_put, "scp:", "/"},
    {URI_SFTP, uri_copy_sftp_put, "sftp:", "/"},
};

/// The target among the redirection's arguments, with the VRF that follows it.
uri_info_t* find_target()
{
    uri_info_t* uri = nullptr;
    for (int i = 0; pinfo_redirection && i < pinfo_redirection->arg_count; ++i) {
        const param_arg_& arg = *pinfo_redirection->args[i];
        if (!uri && arg.type == QEL_ARG_URI && param_arg_value_size(arg) >= sizeof *uri)
            uri = static_cast<uri_info_t*>(arg.value);
        else if (uri && arg.type == QEL_ARG_STRING && arg.value)
            set_text_field(uri->vrf, static_cast<const char*>(arg.value));
    }
    return uri;
}

/// Nothing when the user gives up.
std::optional<std::string> ask_for_file_name()
{
    for (;;) {
        const std::unique_ptr<char, void (*)(void*)> answer(
            cli_ask("Enter output filename:", default_file_name), std::free);
        if (!answer || !*answer)
            return default_file_name;
        if (!is_valid_filename(answer.get(), max_answer)) {
            std::printf("Invalid filename\n");
            continue;
        }
        const std::string name(answer.get(), std::strcspn(answer.get(), " "));
        if (name != answer.get() &&
            !cli_can_i(text_format("Confirm filename[%s] (yes/no)?", name.c_str()).c_str(), true))
            return std::nullopt;
        return name.empty() ? default_file_name : name;
    }
}

bool complete_path(uri_info_t& uri)
{
    const std::optional<std::string> name = ask_for_file_name();
    if (!name)
        return false;
    const std::string path = std::string(*uri.path ? uri.path : "/") + *name;
    if (path.size() >= sizeof uri.path) {
        std::printf("Error: Redirection URI path too long\n");
        return false;
    }
    set_text_field(uri.path, path);
    return true;
}

/// Sets redirection_path and invoke_uri_copy; false, after a message, when the target is refused.
/// For a remote target the path is where the temporary file's name begins.
bool locate(const uri_info_t& uri)
{
    invoke_uri_copy = std::ranges::count(local_schemes, uri.scheme) == 0;
    if (invoke_uri_copy) {
        const std::string_view name = qel_util_get_filename(uri.path);
        redirection_path = cli_host_path(text_format(
            "/volatile/%.*s_%d", static_cast<int>(std::min(name.size(), max_temporary_name)),
            name.data(), getppid()));
        return true;
    }
    if (!role_user_has_write_perm()) {
        std::printf("Permission denied: Cannot write to a file.\n");
        return false;
    }
    const int status = util_cli_targetfs_path_get(&uri, redirection_path);
    if (status != 0)
        std::printf("Error: %s\n", syserr2str(status));
    return status == 0;
}

/// Opens a local target where its path leads, through no link that turns up meanwhile, as a file
/// of the user's own: others may write in the same directory.
unique_fd_c open_local_target(cli_private_write_t how)
{
    const std::optional<std::string> resolved =
        uri_resolve_switch_path(cli_switch_path(redirection_path));
    std::string name;
    const unique_fd_c directory(resolved ? uri_open_resolved_directory(*resolved, name) : -1);
    return directory ? cli_open_private_file(directory.get(), name.c_str(), how) : unique_fd_c();
}

bool give_to_user(int file)
{
    const passwd* user = getpwuid(geteuid());
    return fchown(file, geteuid(), user ? user->pw_gid : getegid()) == 0;
}

/// The file that holds a remote target's output until it is copied. Its directory is everyone's,
/// so it gets a name that nobody can have made beforehand, and only its owner may read it.
unique_fd_c make_temporary_file()
{
    std::string name = redirection_path + "_XXXXXX";
    unique_fd_c file(mkostemp(name.data(), O_CLOEXEC));
    if (file)
        redirection_path = std::move(name);
    return file;
}

/// A temporary file that will not be sent goes at once.
void discard_temporary_file()
{
    if (std::exchange(invoke_uri_copy, false))
        unlink(redirection_path.c_str());
}

unique_fd_c open_file()
{
    const std::string shown = cli_switch_path(redirection_path);
    const auto how =
        redirection_append ? cli_private_write_t::append : cli_private_write_t::replace;
    unique_fd_c file(invoke_uri_copy ? make_temporary_file() : open_local_target(how));
    if (const char* refusal = file ? nullptr : cli_private_file_refusal(errno)) {
        std::printf("Error: %s %s\n", shown.c_str(), refusal);
        invoke_uri_copy = false;
    } else if (!file) {
        std::printf("Error: could not open temporary file %s (errno=%d)\n", shown.c_str(), errno);
        invoke_uri_copy = false;
    } else if (!give_to_user(file.get())) {
        std::printf("Cannot change the ownership of file: %s\n", shown.c_str());
        file.reset();
        discard_temporary_file();
    } else if (!redirection_append && ftruncate(file.get(), 0) != 0 && errno != EINVAL) {
        std::printf("Error: could not open temporary file %s (errno=%d)\n", shown.c_str(), errno);
        file.reset();
        discard_temporary_file();
    }
    return file;
}

/// The signals that end a session, or interrupt what it does.
constexpr int session_signals[] = {SIGHUP, SIGTERM, SIGINT};

/// The temporary file of the copy in progress, where a signal handler can find it.
char g_copied_file[PATH_MAX];
std::atomic<int> g_ending_signal{0};
std::atomic<pid_t> g_copy{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

sigset_t session_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : session_signals)
        sigaddset(&set, signal);
    return set;
}

/// For the length of a copy to a remote target, a signal that would end the session ends the copy
/// first, wherever it is delivered, and leaves the temporary file to be removed; then it takes its
/// usual course. The copy ends with the session, whatever ends that.
class copy_watch_c {
public:
    copy_watch_c()
    {
        g_ending_signal = 0;
        g_copy = 0;
        set_text_field(g_copied_file, redirection_path);
        const sigset_t set = session_signal_set();
        // Until the copy's own process has its handlers.
        pthread_sigmask(SIG_BLOCK, &set, &m_mask);
        for (size_t i = 0; i < std::size(session_signals); ++i) {
            sigaction(session_signals[i], nullptr, &m_actions[i]);
            if (m_actions[i].sa_handler == SIG_IGN)
                continue;
            struct sigaction noting {};
            noting.sa_handler = note;
            sigaction(session_signals[i], &noting, nullptr);
        }
    }
    ~copy_watch_c()
    {
        for (size_t i = 0; i < std::size(session_signals); ++i)
            sigaction(session_signals[i], &m_actions[i], nullptr);
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
        g_copy = 0;
        if (const int signal = g_ending_signal.exchange(0))
            raise(signal);
    }
    copy_watch_c(const copy_watch_c&) = delete;
    copy_watch_c& operator=(const copy_watch_c&) = delete;

    /// In the parent, once the copy has been started.
    void follow(pid_t copy)
    {
        g_copy = copy;
        if (g_ending_signal)
            kill(copy, SIGKILL);
        const sigset_t set = session_signal_set();
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
    static int ending_signal() { return g_ending_signal; }

    /// In the copy's process: the user may interrupt it, and it ends when the session does.
    static void in_copy()
    {
        const pid_t session = getppid();
        std::signal(SIGINT, SIG_DFL);
        struct sigaction ending {};
        ending.sa_handler = [](int signal) {
            unlink(g_copied_file);
            _exit(128 + signal);
        };
        sigaction(SIGHUP, &ending, nullptr);
        sigaction(SIGTERM, &ending, nullptr);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const sigset_t set = session_signal_set();
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        if (getppid() != session)
            raise(SIGTERM);
    }

private:
    static void note(int signal)
    {
        g_ending_signal = signal;
        if (const pid_t copy = g_copy)
            kill(copy, SIGKILL);
    }

    sigset_t m_mask;
    struct sigaction m_actions[std::size(session_signals)];
};

/// -1: the output was not delivered, and its temporary file is gone before the session ends.
int remove_undelivered()
{
    if (std::exchange(invoke_uri_copy, false))
        unlink(redirection_path.c_str());
    return -1;
}

int duplicate(int descriptor)
{
    return fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

} // namespace

void cli_set_zipped_redirection(int on)
{
    g_cli_zipped_redirection = on;
}

int is_valid_filename(const char* name, int length)
{
    if (!name || length < 1)
        return 0;
    const std::string_view text(name, strnlen(name, static_cast<size_t>(length)));
    return !text.starts_with("../") && text.find("/../") == text.npos;
}

void reset_line_output()
{
    if (pinfo_redirection) {
        close_redirection(false);
        delete_legacy_param(std::exchange(pinfo_redirection, nullptr));
    }
    uri_info_p = nullptr;
    redirection = redirection_append = g_cli_loop_it = 0;
    redirection_path.clear();
    filter_redir_str.clear();
    filter_redir_log_str.clear();
    filter_redir_has_secret = false;
}

int m_setup_redirection(unsigned redirect_stdout)
{
    if (has_redirection)
        return opened;
    uri_info_p = find_target();
    if (!uri_info_p)
        return stays_on_terminal;
    const bool names_file = *qel_util_get_filename(uri_info_p->path) != '\0';
    if ((!names_file && !complete_path(*uri_info_p)) || !locate(*uri_info_p))
        return refused;
    // A temporary file is always a new one.
    if (!redirection_append && names_file && !invoke_uri_copy &&
        access(redirection_path.c_str(), F_OK) == 0 &&
        !cli_can_i("Warning: There is already a file existing with this name. Do you want to "
                   "overwrite (yes/no)?",
                   false))
        return refused;

    const unique_fd_c file = open_file();
    fd_redir = file ? std::max(duplicate(file.get()), 0) : 0;
    // The output was asked for elsewhere: on the terminal, or in a script's standard output, it
    // would pass for a file written.
    if (fd_redir == 0) {
        discard_temporary_file();
        return refused;
    }
    has_redirection = 1;
    if (redirect_stdout == 1) {
        std::fflush(stdout);
        saved_stdout = duplicate(STDOUT_FILENO);
        if (saved_stdout >= 0)
            dup2(fd_redir, STDOUT_FILENO);
    }
    return opened;
}

bool close_redirection(bool deliver)
{
    if (!std::exchange(has_redirection, 0))
        return true;
    if (saved_stdout >= 0) {
        std::fflush(stdout);
        std::clearerr(stdout); // a full device must not silence the terminal
        dup2(saved_stdout, STDOUT_FILENO);
        close(std::exchange(saved_stdout, -1));
    }
    close(std::exchange(fd_redir, 0));
    if (!invoke_uri_copy)
        return true;
    const bool delivered = !deliver || qel_redirection_handle() == 0;
    discard_temporary_file();
    return delivered;
}

int qel_redirection_handle()
{
    copy_watch_c watch;
    if (watch.ending_signal())
        return remove_undelivered();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        copy_watch_c::in_copy();
        const int result = qel_redirection_handle_forked();
        std::fflush(nullptr);
        _exit(result == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    if (child < 0) {
        std::printf("redirection fork failed\n");
        return -1;
    }
    watch.follow(child);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (watch.ending_signal())
        return remove_undelivered();
    // An interrupted copy has not delivered the output either.
    return WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS ? 0 : -1;
}

int qel_redirection_handle_forked()
{
    const uri_info_t& uri = *uri_info_p;
    const auto remote = std::ranges::find_if(
        remote_schemes, [&](const auto& row) { return row.scheme == uri.type; });
    if (remote == std::end(remote_schemes)) {
        std::printf("Error: output cannot be redirected to %s:\n", uri.scheme);
        return -1;
    }

    const param_info_cpp_* session = pinfo_redirection;
    uri_copy_request_t request;
    request.host = qel_interactive_hostname_populate(session, "Enter hostname:", uri);
    if (uri.type != URI_TFTP)
        request.user = qel_interactive_username_populate(session, "Enter username:", uri);
    request.vrf = !*uri.vrf && session->current_uri && *session->current_uri->vrf
                      ? session->current_uri->vrf
                      : qel_interactive_vrf_populate(session, "", uri);
    request.password = uri.password;
    request.port = uri.port;
    request.local_file = redirection_path;
    request.remote_path = uri.path;
    if (remote->put(request) == 0)
        return 0;
    std::printf("Error: failed to copy to %s%s%s%s\n", remote->name_in_message,
                request.host.c_str(), remote->before_path, uri.path);
    return -1;
}
