// Fetching a remote file, and the copy command.
#include "cli_tparser/builtins/file_transfer.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/line_aaa.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/candidate.h"
#include "cli_tparser/builtins/saving.h"
#include "cli_tparser/builtins/transfer_programs.h"
#include "cli_tparser/process/ending_watch.h"
#include "cli_tparser/process/utilities.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/uri/locations.h"
#include "platform/values/text.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t max_destination_length = 511;
constexpr mode_t new_file_mode = 0644;

/// A temporary file of the switch, removed with this object unless it is released, or before a
/// session that ends meanwhile goes.
class scratch_file_c {
public:
    scratch_file_c() = default;
    scratch_file_c(const scratch_file_c&) = delete;
    scratch_file_c& operator=(const scratch_file_c&) = delete;
    ~scratch_file_c()
    {
        if (!m_path.empty())
            unlink(cli_host_path(m_path).c_str());
        release();
    }

    bool create()
    {
        // Marked as soon as it is made.
        const clic_ending_signals_held_c held;
        char name[CLIC_TMPNAM_SIZE];
        m_path = clic_tmpnam(name) ? name : "";
        if (!m_path.empty())
            clic_mark_file_for_ending(cli_host_path(m_path));
        return !m_path.empty();
    }
    const std::string& path() const { return m_path; }
    std::string release()
    {
        if (!m_path.empty())
            clic_unmark_file_for_ending(cli_host_path(m_path));
        return std::exchange(m_path, {});
    }

private:
    std::string m_path;
};

struct copy_t {
    _cli_data_t* data;
    clic_c& session;
    fixed_string_c& display;
    std::string source = {}; ///< where the source path leads
    std::string shown = {};  ///< the source as the user knows it
    unique_fd_c file = {};   ///< the source, open
    std::string name = {};   ///< of a copy that is put into a directory
    scratch_file_c scratch = {};
    bool fetched = false;

    bool has(std::string_view label) const { return data->args.find(label) != nullptr; }
    const char* text(std::string_view label) const { return data->args.string_or(label, nullptr); }
};

int unsupported_scheme(std::string_view text)
{
    std::printf("Unsupported transfer scheme <%.*s>\n", static_cast<int>(text.find(':')),
                text.data());
    return CLI_ERROR_INVALID_COMMAND;
}

/// Where a path of the switch leads, if it keeps to the switch's file system; else nothing, after
/// saying why. Whatever is opened, made or replaced afterwards is reached through what this gives,
/// and never through a link that turns up on the way.
std::optional<std::string> resolve(const std::string& path)
{
    std::optional<std::string> resolved = uri_resolve_switch_path(path);
    if (!resolved)
        std::printf("%% %s: %s\n", cli_normal_path(path).c_str(), std::strerror(errno));
    return resolved;
}

std::optional<struct stat> status_of(const std::string& resolved)
{
    const unique_fd_c file(uri_open_resolved(resolved, O_PATH));
    struct stat status;
    return file && fstat(file.get(), &status) == 0 ? std::optional(status) : std::nullopt;
}

bool is_directory(const std::string& resolved)
{
    const auto status = status_of(resolved);
    return status && S_ISDIR(status->st_mode);
}

/// Whether `name` in `directory` could be replaced by a file, or made.
bool can_write_file(int directory, const std::string& name)
{
    struct stat status;
    if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISREG(status.st_mode) && faccessat(directory, name.c_str(), W_OK, 0) == 0;
    return errno == ENOENT && faccessat(directory, ".", W_OK, 0) == 0;
}

bool can_write_file(const std::string& resolved)
{
    std::string name;
    const unique_fd_c directory(uri_open_resolved_directory(resolved, name));
    return directory && can_write_file(directory.get(), name);
}

int locate(copy_t& copy, const char* url, remote_file_t& remote)
{
    int result = CLI_ERROR;
    switch (remote.scheme.protocol) {
    case transfer_protocol_t::scp:
        result = clic_parse_scp_url(url, remote);
        break;
    case transfer_protocol_t::tftp:
        result = clic_parse_tftp_url(url, remote);
        break;
    case transfer_protocol_t::ftp:
        result = clic_parse_ftp_url(url, remote, copy.session.user.name);
        break;
    }
    if (result == CLI_OK)
        copy.display = remote.display_name().c_str();
    return result;
}

/// In the order of transfer_protocol_t.
constexpr struct transfers_t {
    transfer_function_t* get;
    transfer_function_t* put;
} transfers[] = {
    {clic_scp_get_file, clic_scp_put_file},
    {clic_tftp_get_file, clic_tftp_put_file},
    {clic_ftp_get_file, clic_ftp_put_file},
};

const transfers_t& transfers_for(const remote_file_t& remote)
{
    return transfers[static_cast<size_t>(remote.scheme.protocol)];
}

/// Makes what a text with a scheme names the source.
int fetch(copy_t& copy, const char* url)
{
    const transfer_scheme_t* scheme = clic_find_transfer_scheme(url);
    if (!scheme)
        return unsupported_scheme(url);
    remote_file_t remote{*scheme};
    int result = locate(copy, url, remote);
    if (result == CLI_OK)
        result = copy.scratch.create()
                     ? transfers_for(remote).get(copy.session, remote, copy.scratch.path())
                     : CLI_ERROR_INVALID_SOURCE;
    if (result != CLI_OK) {
        std::printf("Couldn't get file %s\n", clic_url_without_password(url).c_str());
        return result;
    }
    copy.source = copy.shown = copy.scratch.path();
    copy.name = qel_util_get_filename(remote.path.c_str());
    copy.fetched = true;
    return CLI_OK;
}

int refuse_copy_to_itself(copy_t& copy)
{
    if (copy.has("<src-run>") && copy.has("<dst-run>"))
        std::printf("%% Cannot copy running-config to itself\n");
    else if (copy.has("<src-start>") && copy.has("<dst-start>"))
        std::printf("%% Cannot copy startup-config to itself\n");
    else
        return CLI_OK;
    return CLI_ERROR;
}

/// Whether the source is one of the switch's configurations, which hold its secrets.
bool copies_a_configuration(const copy_t& copy)
{
    if (copy.has("<src-run>") || copy.has("<src-start>"))
        return true;
    const char* typed = copy.text(copy.has("<src-uop>") ? "<src-uop>" : "<src-path>");
    return typed && !clic_has_scheme(typed) &&
           cli_is_kept_configuration(cli_host_path(clic_local_path(typed)));
}

/// A configuration that goes elsewhere than into the running or the start-up one can be read there
/// again, so only whom may see the running configuration copies it.
int check_export(copy_t& copy)
{
    if (copy.has("<dst-run>") || copy.has("<dst-start>") || !copies_a_configuration(copy))
        return CLI_OK;
    const char* refusal = qel_configuration_refusal();
    if (!refusal)
        return CLI_OK;
    std::printf("%% %s\n", refusal);
    return CLI_ERROR_PERMISSION;
}

/// Spares the user a transfer that could not be stored.
int check_destination_of_fetch(copy_t& copy)
{
    const char* destination = copy.text("<dst-uop>");
    if (!copy.has("<src-uop>") || !destination || clic_find_transfer_scheme(destination))
        return CLI_OK;
    if (clic_has_scheme(destination)) {
        unsupported_scheme(destination);
    } else if (const auto path = resolve(clic_local_path(destination));
               path && (is_directory(*path) ||
                        (!std::string_view(destination).ends_with('/') && can_write_file(*path)))) {
        return CLI_OK;
    }
    std::printf("Invalid destination file\n");
    return CLI_ERROR;
}

/// A configuration that the server gives: the running one, or a saved one for a user whose role
/// may see it, though only its owner may read the file.
int take_served_config(copy_t& copy, bool running)
{
    const char* path = copy.scratch.create() ? copy.scratch.path().c_str() : nullptr;
    const int result =
        !path ? CLI_ERROR_INVALID_SOURCE
              : clic_take_served_config(path, running ? std::nullopt : std::optional<unsigned>(0));
    if (result != CLI_OK)
        clic_print_failure(
            text_format("Couldn't get %s configuration", running ? "running" : "startup"));
    copy.source = copy.shown = copy.scratch.path();
    copy.name = running ? "running-config" : "startup-config";
    return result;
}

int find_source(copy_t& copy)
{
    const char* typed = copy.text(copy.has("<src-uop>") ? "<src-uop>" : "<src-path>");
    if (copy.has("<src-uop>") && typed && clic_has_scheme(typed))
        return fetch(copy, typed);
    if (copy.has("<src-run>"))
        return take_served_config(copy, true);
    if (!typed && copy.has("<src-start>") &&
        access(cli_host_path(CLI_STARTUP_CONFIG).c_str(), R_OK) != 0 && errno == EACCES)
        return take_served_config(copy, false);
    if (!typed && !copy.has("<src-start>")) {
        std::printf("%% Error copying, invalid source\n");
        return CLI_ERROR;
    }
    copy.shown = typed ? clic_local_path(typed) : CLI_STARTUP_CONFIG;
    copy.name = qel_util_get_filename(copy.shown.c_str());
    if (const auto resolved = resolve(copy.shown)) {
        copy.source = *resolved;
        return CLI_OK;
    }
    std::printf("Invalid source file\n");
    return CLI_ERROR_INVALID_SOURCE;
}

int check_source(copy_t& copy)
{
    // Opening a pipe for reading would wait for a writer.
    copy.file = unique_fd_c(uri_open_resolved(copy.source, O_RDONLY | O_NONBLOCK));
    struct stat status;
    if (!copy.file || fstat(copy.file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::printf("Invalid source file\n");
        return is_directory(copy.source) ? CLI_FILE_IS_DIR : CLI_ERROR_INVALID_SOURCE;
    }
    if (status.st_size > 0)
        return CLI_OK;
    std::printf("%% %s is an empty file\n",
                copy.fetched ? copy.display.c_str() : copy.shown.c_str());
    return CLI_ERROR;
}

/// What `may_replace_startup` gives when the user says no: the copy is done, with nothing changed.
constexpr int startup_kept = 2;
static_assert(startup_kept != CLI_OK);

/// Asks before a start-up configuration that there is is replaced: CLI_OK to go on, `startup_kept`
/// when the user says no, and a failure when nobody answers, as a script's empty input leaves it:
/// then the copy has not been made.
int may_replace_startup()
{
    if (!status_of(CLI_STARTUP_CONFIG))
        return CLI_OK;
    const int answer = clic_get_yes_no("Replace startup-configuration?", "y");
    if (answer == CLIC_ANSWER_NONE)
        return clic_canceled();
    return answer == CLIC_ANSWER_YES ? CLI_OK : startup_kept;
}

int copy_to_startup(copy_t& copy)
{
    if (const int asked = may_replace_startup(); asked != CLI_OK)
        return asked == startup_kept ? CLI_OK : asked;
    const int result = clic_replace_startup(copy.source.c_str(), &copy.session);
    if (result != CLI_OK)
        std::printf("Couldn't copy file %s to startup configuration\n", copy.shown.c_str());
    return result;
}

int copy_to_server(copy_t& copy, const char* url)
{
    const transfer_scheme_t* scheme = clic_find_transfer_scheme(url);
    if (!scheme)
        return unsupported_scheme(url);
    remote_file_t remote{*scheme};
    int result = locate(copy, url, remote);
    if (result == CLI_OK)
        result = transfers_for(remote).put(copy.session, remote, copy.source);
    if (result != CLI_OK && scheme->protocol == transfer_protocol_t::ftp)
        std::printf("Couldn't copy to file %s\n", clic_url_without_password(url).c_str());
    return result;
}

/// A file of our own beside the destination, with a name that nobody else has taken, which `name`
/// receives. `make` tries a name and gives a descriptor of the file, or -1 with errno.
unique_fd_c staged_file(std::string& name, const std::function<int(const char*)>& make)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = text_format(".copy.%08x", static_cast<unsigned>(random()));
        if (const int file = make(name.c_str()); file >= 0 || errno != EEXIST)
            return unique_fd_c(file);
    }
    return unique_fd_c();
}

/// The new contents are complete beside the destination before they take its name. Everything
/// happens in the destination's directory as it was found, whatever its path leads to meanwhile.
bool replace_by_source(const copy_t& copy, const std::string& destination)
{
    std::string name, staged;
    const unique_fd_c directory(uri_open_resolved_directory(destination, name));
    struct stat source, replaced;
    if (!directory || !can_write_file(directory.get(), name) ||
        fstat(copy.file.get(), &source) != 0)
        return false;
    const int in = directory.get();
    const bool replacing = fstatat(in, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0;
    // A configuration's copy gives nobody a right that the configuration does not, whatever it
    // replaces.
    const bool of_configuration = copy.has("<src-run>") || copy.has("<src-start>") ||
                                  cli_is_kept_configuration(cli_host_path(copy.shown));
    const mode_t kept = replaced.st_mode & (of_configuration ? source.st_mode : ~mode_t{0});

    // A fetched file is ours to hand over as it is, where it can be. The staged file is marked as
    // soon as it is made, so that a session that ends meanwhile removes it.
    unique_fd_c file;
    bool linked = false;
    std::string marked;
    {
        const clic_ending_signals_held_c held;
        if (copy.fetched)
            file =
                staged_file(staged, [&, fetched = cli_host_path(copy.source)](const char* tried) {
                    if (linkat(AT_FDCWD, fetched.c_str(), in, tried, 0) != 0)
                        return -1;
                    const int linked = openat(in, tried, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                    if (linked < 0)
                        unlinkat(in, tried, 0);
                    return linked;
                });
        linked = static_cast<bool>(file);
        if (!linked)
            file = staged_file(staged, [&](const char* tried) {
                return openat(in, tried, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              copy.fetched ? new_file_mode : source.st_mode & ACCESSPERMS);
            });
        if (std::string host = cli_host_path(destination); file && host.ends_with(name)) {
            host.replace(host.size() - name.size(), name.size(), staged);
            if (clic_mark_file_for_ending(host))
                marked = host;
        }
    }
    const scope_exit_c unmark([&] {
        if (!marked.empty())
            clic_unmark_file_for_ending(marked);
    });
    if (!file)
        return false;

    bool done = linked || (lseek(copy.file.get(), 0, SEEK_SET) == 0 &&
                           cli_copy_contents(copy.file.get(), file.get()));
    if (replacing || copy.fetched)
        fchmod(file.get(), replacing ? kept & ACCESSPERMS : new_file_mode);
    done = done && fsync(file.get()) == 0 && renameat(in, staged.c_str(), in, name.c_str()) == 0;
    if (!done) {
        const int error = errno;
        unlinkat(in, staged.c_str(), 0);
        errno = error;
    }
    return done;
}

int copy_to_file(copy_t& copy, std::string destination)
{
    std::optional<std::string> resolved = resolve(destination);
    if (resolved && is_directory(*resolved)) {
        destination += (destination.ends_with('/') ? "" : "/") + copy.name;
        if (destination.size() > max_destination_length) {
            std::printf("Destination file path too long\n");
            return CLI_ERROR;
        }
        resolved = resolve(destination);
    }
    // A path that ends in a slash names a directory, never a file to make or replace.
    const bool names_a_file = !destination.ends_with('/');
    if (resolved && names_a_file && replace_by_source(copy, *resolved))
        return CLI_OK;
    // A full disk, say: the destination is as it was. Why goes where the errors of programs go.
    if (resolved)
        std::fprintf(stderr, "%% %s: %s\n", cli_normal_path(destination).c_str(),
                     std::strerror(names_a_file ? errno : ENOTDIR));
    std::printf("Couldn't copy file to %s\n", destination.c_str());
    return CLI_ERROR;
}

/// The source's path may lead elsewhere by now: what the source held when it was opened goes on in
/// a file of our own, where nobody else can put a link.
bool take_own_copy(copy_t& copy)
{
    if (!copy.scratch.path().empty())
        return true;
    const auto taken = [&] {
        if (!copy.scratch.create())
            return false;
        const unique_fd_c own(open(cli_host_path(copy.scratch.path()).c_str(),
                                   O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
        return own && lseek(copy.file.get(), 0, SEEK_SET) == 0 &&
               cli_copy_contents(copy.file.get(), own.get());
    };
    if (taken()) {
        copy.source = copy.scratch.path();
        return true;
    }
    std::printf("%% Cannot take a copy of %s: %s\n", copy.shown.c_str(), std::strerror(errno));
    return false;
}

int deliver(copy_t& copy)
{
    // A program that sends the file to a server opens it by its path; a copy of our own would
    // outlive a session that is killed meanwhile.
    // Judged before the source is taken into a copy of our own, which is no configuration by name.
    const bool of_configuration = copies_a_configuration(copy);
    if ((copy.has("<dst-run>") || copy.has("<dst-start>")) && !take_own_copy(copy))
        return CLI_ERROR;
    if (copy.has("<dst-run>"))
        return copy.session.dispatch_file(copy.source.c_str(),
                                          copy.fetched ? copy.display.c_str() : copy.shown.c_str(),
                                          of_configuration)
                   ? CLI_OK
                   : CLI_ERROR;
    if (copy.has("<dst-start>"))
        return copy_to_startup(copy);
    const char* typed = copy.text(copy.has("<dst-uop>") ? "<dst-uop>" : "<dst-path>");
    if (!typed) {
        std::printf("%% Error copying, invalid destination\n");
        return CLI_ERROR;
    }
    return copy.has("<dst-uop>") && clic_has_scheme(typed)
               ? copy_to_server(copy, typed)
               : copy_to_file(copy, clic_local_path(typed));
}

/// Ends a copy that a stage has made whole; no result code has its value.
constexpr int copy_done = 1;
static_assert(copy_done != CLI_OK);

/// A user whose role keeps the running configuration from him may still save it, as write memory
/// does: the server, which holds it, writes it where he cannot see it.
int save_unseen_running_config(copy_t& copy)
{
    if (!copy.has("<src-run>") || !copy.has("<dst-start>") || !qel_configuration_refusal())
        return CLI_OK;
    if (const int asked = may_replace_startup(); asked != CLI_OK)
        return asked == startup_kept ? copy_done : asked;
    const int result = clic_write_mem(copy.data, &copy.session);
    return result == CLI_OK ? copy_done : result;
}

constexpr builtin_t table[] = {
    {"clic_copy", clic_copy},
};

} // namespace

int clic_get_file(_cli_data_t* data, const char* url, const char** tmp_out, clic_c* session,
                  fixed_string_c& display)
{
    static std::string latest;
    *tmp_out = nullptr;
    display = "";
    if (!clic_has_scheme(url))
        return CLI_OK;
    copy_t copy{data, *session, display};
    const int result = fetch(copy, url);
    if (result == CLI_OK) {
        latest = copy.scratch.release();
        *tmp_out = latest.c_str();
    }
    return result;
}

int clic_get_file(_cli_data_t* data, const char* url, const char** tmp_out, clic_c* session)
{
    fixed_string_c display;
    return clic_get_file(data, url, tmp_out, session, display);
}

int clic_copy(_cli_data_t* data, void* session, fixed_string_c& display)
{
    if (!session)
        return builtin_without_session(data);
    // A session that ends while the copy asks, applies or transfers removes its files first.
    const clic_ending_watch_c watch;
    copy_t copy{data, *static_cast<clic_c*>(session), display};
    for (const auto stage : {refuse_copy_to_itself, check_export, check_destination_of_fetch,
                             save_unseen_running_config, find_source, check_source, deliver})
        if (const int result = stage(copy); result != CLI_OK)
            return result == copy_done ? CLI_OK : result;
    return CLI_OK;
}

int clic_copy(_cli_data_t* data, void* session)
{
    fixed_string_c display;
    return clic_copy(data, session, display);
}

builtin_table_t transfer_builtins()
{
    return table;
}

std::string clic_local_path(const std::string& typed)
{
    return typed.starts_with('/') ? typed : std::string(g_cli_current_dir) + '/' + typed;
}
