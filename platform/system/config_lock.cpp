#include "platform/system/config_lock.h"

#include "platform/log/debug.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/users.h"
#include "platform/values/string.h"
#include "platform/values/text.h"

#include <cerrno>
#include <ctime>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t users_may_write = 0660;
constexpr mode_t owner_alone = 0600;
/// More than a holder's name and time; a file that holds more was not written by a holder.
constexpr size_t longest_holder_record = 512;

std::map<std::string, unique_fd_c>& held_locks()
{
    static std::map<std::string, unique_fd_c> locks;
    return locks;
}

bool is_owners_lock(const std::string& path)
{
    return std::ranges::any_of(CLI_OWNERS_LOCK_FILES,
                               [&](const char* name) { return path == cli_lock_file_path(name); });
}

/// One of the owner's lock files that another user made, or may open, would let them take it.
bool is_owners_alone(const struct stat& status)
{
    return status.st_uid == cli_service_uid() && (status.st_mode & 077) == 0;
}

unique_fd_c open_lock_file(const std::string& path)
{
    // In a sticky directory, another user's file can only be opened without O_CREAT.
    constexpr int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const bool owners = is_owners_lock(path);
    const auto regular = [owners](unique_fd_c fd) {
        struct stat status {};
        if (fd && fstat(fd.get(), &status) == 0 && !S_ISREG(status.st_mode))
            errno = ENOLCK; // not a file that could be a lock
        else if (fd && owners && !is_owners_alone(status))
            errno = EACCES;
        else
            return fd;
        return unique_fd_c();
    };
    if (unique_fd_c existing{open(path.c_str(), flags)})
        return regular(std::move(existing));
    if (owners) {
        if (errno != ENOENT)
            return unique_fd_c();
        if (!cli_is_service_user(geteuid())) {
            errno = EACCES;
            return unique_fd_c();
        }
        unique_fd_c created(open(path.c_str(), flags | O_CREAT | O_EXCL, owner_alone));
        if (created && (fchmod(created.get(), owner_alone) != 0 ||
                        fchown(created.get(), cli_service_uid(), static_cast<gid_t>(-1)) != 0))
            created.reset();
        return regular(std::move(created));
    }
    if (access(cli_parent_directory(path).c_str(), F_OK) != 0)
        cli_make_users_directory(cli_parent_directory(path));
    unique_fd_c created(open(path.c_str(), flags | O_CREAT, users_may_write));
    if (created)
        cli_share_with_users(created.get(), users_may_write);
    return regular(std::move(created));
}

bool write_holder(int fd, const char* owner)
{
    const std::time_t now = std::time(nullptr);
    char time_text[32];
    return ftruncate(fd, 0) == 0 &&
           cli_write_all(fd, text_format("%s\n%s", owner, ctime_r(&now, time_text)));
}

/// Who holds the lock of `fd`, and since when, as its holder wrote them; "?" where not known.
void read_holder(int fd, fixed_string_c& holder, fixed_string_c& since)
{
    holder = "?";
    since = "?";
    std::string record(longest_holder_record + 1, '\0');
    const ssize_t length = pread(fd, record.data(), record.size(), 0);
    record.resize(length > 0 && static_cast<size_t>(length) <= longest_holder_record
                      ? static_cast<size_t>(length)
                      : 0);
    if (const auto lines = text_split(record, "\n"); lines.size() == 2) {
        holder = lines[0];
        since = lines[1];
    }
}

} // namespace

std::string cli_lock_file_path(std::string_view file)
{
    const std::string_view name = file.substr(file.rfind('/') + 1);
    return cli_host_path(CLI_LOCK_DIR) + '/' + std::string(name) + ".lock";
}

unique_fd_c cli_open_lock_file(const char* name)
{
    return open_lock_file(cli_lock_file_path(name));
}

bool cli_make_shared_lock_file(const char* name)
{
    const std::string path = cli_lock_file_path(name);
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 &&
        (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) && unlink(path.c_str()) != 0)
        return false;
    if (!is_owners_lock(path)) {
        const unique_fd_c file = open_lock_file(path);
        return file && fstat(file.get(), &status) == 0 && status.st_uid == geteuid() &&
               cli_share_with_users(file.get(), users_may_write);
    }
    // One that an earlier layout shared with the users is theirs no longer.
    if (chmod(path.c_str(), owner_alone) != 0 && errno != ENOENT)
        return false;
    const unique_fd_c file = open_lock_file(path);
    return file && fstat(file.get(), &status) == 0 && is_owners_alone(status);
}

int cli_lock_config_file(const char* file, const char* owner, fixed_string_c& holder,
                         fixed_string_c& since)
{
    if (cli_holds_config_file_lock(file))
        return 1;
    holder = "";
    since = "";
    const std::string path = cli_lock_file_path(file);
    unique_fd_c lock = open_lock_file(path);
    if (!lock)
        return 0;

    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    if (fcntl(lock.get(), F_SETLK, &whole_file) != 0) {
        if (errno != EAGAIN && errno != EACCES)
            return 0;
        read_holder(lock.get(), holder, since);
        return 0;
    }
    // The lock is the record's, not its text: on a full disk the others only learn no name.
    if (!write_holder(lock.get(), owner))
        cli_debug_history("sys: Couldn't note the holder of %s", path.c_str());
    held_locks()[path] = std::move(lock);
    return 1;
}

int cli_unlock_config_file(const char* file)
{
    return static_cast<int>(held_locks().erase(cli_lock_file_path(file)));
}

bool cli_config_file_lock_held(const char* file, fixed_string_c& holder, fixed_string_c& since)
{
    holder = "";
    since = "";
    const unique_fd_c lock = open_lock_file(cli_lock_file_path(file));
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    if (!lock || fcntl(lock.get(), F_GETLK, &whole_file) != 0 || whole_file.l_type == F_UNLCK)
        return false;
    read_holder(lock.get(), holder, since);
    return true;
}

bool cli_holds_config_file_lock(const char* file)
{
    return held_locks().contains(cli_lock_file_path(file));
}
