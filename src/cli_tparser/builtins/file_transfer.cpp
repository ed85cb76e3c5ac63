// Fetching a remote file, and the copy command.
#include "cli_tparser/builtins/file_transfer.h"

#include "cli_private/dispatch/accounting.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/saving.h"
#include "cli_tparser/builtins/transfer_programs.h"
#include "cli_tparser/process/utilities.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/uri/uri.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t max_destination_length = 511;
constexpr mode_t new_file_mode = 0644;

/// A temporary file of the switch, removed with this object unless it is released.
class scratch_file_c {
public:
    scratch_file_c() = default;
    scratch_file_c(const scratch_file_c&) = delete;
    scratch_file_c& operator=(const scratch_file_c&) = delete;
    ~scratch_file_c()
    {
        if (!m_path.empty())
            unlink(cli_host_path(m_path).c_str());
    }

    bool create()
    {
        char name[CLIC_TMPNAM_SIZE];
        m_path = clic_tmpnam(name) ? name : "";
        return !m_path.empty();
    }
    const std::string& path() const { return m_path; }
    std::string release() { return std::exchange(m_path, {}); }

private:
    std::string m_path;
};

struct copy_t {
    _cli_data_t* data;
    clic_c& session;
    fixed_string_c& display;
    std::string source = {};
    std::string name = {}; ///< of a copy that is put into a directory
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

std::optional<struct stat> status_of(const std::string& path)
{
    struct stat status;
    return stat(cli_host_path(path).c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

bool is_accessible(const std::string& path, int mode)
{
    return access(cli_host_path(path).c_str(), mode) == 0;
}

bool is_directory(const std::string& path)
{
    const auto status = status_of(path);
    return status && S_ISDIR(status->st_mode);
}

bool can_write_file(const std::string& path)
{
    if (const auto status = status_of(path))
        return S_ISREG(status->st_mode) && is_accessible(path, W_OK);
    return !path.ends_with('/') && is_accessible(cli_parent_directory(path), W_OK);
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
    copy.source = copy.scratch.path();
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
    if (clic_has_scheme(destination))
        unsupported_scheme(destination);
    else if (const std::string path = clic_local_path(destination);
             is_directory(path) || can_write_file(path))
        return CLI_OK;
    std::printf("Invalid destination file\n");
    return CLI_ERROR;
}

int take_running_config(copy_t& copy)
{
    const int result = copy.scratch.create()
                           ? cli_get_running_config(copy.scratch.path().c_str(), nullptr, false)
                           : CLI_ERROR_INVALID_SOURCE;
    if (result != CLI_OK)
        std::printf("Couldn't get running configuration\n");
    copy.source = copy.scratch.path();
    copy.name = "running-config";
    return result;
}

int find_source(copy_t& copy)
{
    const char* typed = copy.text(copy.has("<src-uop>") ? "<src-uop>" : "<src-path>");
    if (copy.has("<src-uop>") && typed && clic_has_scheme(typed))
        return fetch(copy, typed);
    if (copy.has("<src-run>"))
        return take_running_config(copy);
    if (!typed && !copy.has("<src-start>")) {
        std::printf("%% Error copying, invalid source\n");
        return CLI_ERROR;
    }
    copy.source = typed ? clic_local_path(typed) : CLI_STARTUP_CONFIG;
    copy.name = qel_util_get_filename(copy.source.c_str());
    return CLI_OK;
}

int check_source(copy_t& copy)
{
    const auto status = status_of(copy.source);
    if (!status || !S_ISREG(status->st_mode) || !is_accessible(copy.source, R_OK)) {
        std::printf("Invalid source file\n");
        return is_directory(copy.source) ? CLI_FILE_IS_DIR : CLI_ERROR_INVALID_SOURCE;
    }
    if (status->st_size > 0)
        return CLI_OK;
    std::printf("%% %s is an empty file\n",
                copy.fetched ? copy.display.c_str() : copy.source.c_str());
    return CLI_ERROR;
}

int copy_to_startup(copy_t& copy)
{
    if (status_of(CLI_STARTUP_CONFIG)) {
        const int answer = clic_get_yes_no("Replace startup-configuration?", "y");
        if (answer == CLIC_ANSWER_NONE)
            std::printf("Canceled command\n");
        if (answer != CLIC_ANSWER_YES)
            return CLI_OK;
    }
    const int result = clic_replace_startup(copy.source.c_str(), &copy.session);
    if (result != CLI_OK)
        std::printf("Couldn't copy file %s to startup configuration\n", copy.source.c_str());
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

/// The new contents are complete beside the destination before they take its name.
bool replace_by_source(const copy_t& copy, const std::string& destination)
{
    std::string staging = cli_parent_directory(cli_host_path(destination)) + "/.copy.XXXXXX";
    if (!can_write_file(destination) || !mkdtemp(staging.data()))
        return false;
    const std::string staged = staging + "/file";
    bool done = (copy.fetched && link(cli_host_path(copy.source).c_str(), staged.c_str()) == 0) ||
                clic_shell_copy(&copy.session, copy.source.c_str(),
                                cli_switch_path(staged).c_str()) == CLI_OK;

    const auto replaced = status_of(destination);
    if (replaced || copy.fetched)
        chmod(staged.c_str(), replaced ? replaced->st_mode & ACCESSPERMS : new_file_mode);
    done = done && fsync(unique_fd_c(open(staged.c_str(), O_RDONLY | O_CLOEXEC)).get()) == 0 &&
           std::rename(staged.c_str(), cli_host_path(destination).c_str()) == 0;
    unlink(staged.c_str());
    rmdir(staging.c_str());
    return done;
}

int copy_to_file(copy_t& copy, std::string destination)
{
    if (is_directory(destination)) {
        destination += (destination.ends_with('/') ? "" : "/") + copy.name;
        if (destination.size() > max_destination_length) {
            std::printf("Destination file path too long\n");
            return CLI_ERROR;
        }
    }
    if (replace_by_source(copy, destination))
        return CLI_OK;
    std::printf("Couldn't copy file to %s\n", destination.c_str());
    return CLI_ERROR;
}

int deliver(copy_t& copy)
{
    if (copy.has("<dst-run>"))
        return copy.session.dispatch_file(copy.source.c_str(),
                                          copy.fetched ? copy.display.c_str() : nullptr)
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
    copy_t copy{data, *static_cast<clic_c*>(session), display};
    for (const auto stage : {refuse_copy_to_itself, check_export, check_destination_of_fetch,
                             find_source, check_source, deliver})
        if (const int result = stage(copy); result != CLI_OK)
            return result;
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
