/*
 * Decides who counts as a user of the switch and gives files and directories to their group. The
 * group comes from the setting or from the root directory's owner group, and is worked out anew on
 * each call. Both the membership test and the sharing functions rest on it, so they agree on who
 * the users are.
 */
#include "platform/system/users.h"

#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set-group-ID makes new entries take the directory's group; the sticky bit keeps members from
// removing each other's.
constexpr mode_t USERS_DIRECTORY = S_ISGID | S_ISVTX | 0770;

std::optional<gid_t> group_named(std::string_view name)
{
    // Digits are taken as an ID without asking the group database.
    if (const auto number = text_to_number<gid_t>(name))
        return *number;
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrnam_r(std::string(name).c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        !found)
        return std::nullopt;
    return found->gr_gid;
}

} // namespace

std::optional<gid_t> cli_users_group()
{
    const std::string_view named = text_trim(cli_setting("users_group"));
    if (!named.empty())
        return group_named(named);
    struct stat status {};
    if (stat(cli_host_path("/").c_str(), &status) != 0)
        return std::nullopt;
    return status.st_gid;
}

bool cli_is_switch_user(uid_t uid, const std::function<bool(gid_t)>& has_group)
{
    if (cli_is_service_user(uid))
        return true;
    const auto group_id = cli_users_group();
    return group_id && has_group(*group_id);
}

bool cli_process_is_switch_user()
{
    return cli_is_switch_user(geteuid(), [](gid_t group_id) {
        // The list from getgroups may leave out the effective group, so that one is compared
        // first.
        if (getegid() == group_id)
            return true;
        // A size of zero asks only for the number of groups.
        const int count = getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
        return count > 0 && getgroups(count, groups.data()) == count &&
               std::ranges::find(groups, group_id) != groups.end();
    });
}

bool cli_share_with_users(int fd, mode_t mode)
{
    struct stat status {};
    if (fstat(fd, &status) != 0 || (status.st_uid != geteuid() && geteuid() != 0))
        return false;
    const auto group_id = cli_users_group();
    // An owner of -1 leaves the owner unchanged. A refusal is passed over: the result depends on
    // the mode alone.
    if (group_id && status.st_gid != *group_id)
        (void)fchown(fd, static_cast<uid_t>(-1), *group_id);
    return (status.st_mode & 07777) == mode || fchmod(fd, mode) == 0;
}

bool cli_make_users_directory(const std::string& host_path)
{
    if (!cli_make_directories(host_path, USERS_DIRECTORY))
        return false;
    // Working through a descriptor makes the checks and the change concern the same directory, and
    // a symbolic link as the last component is refused.
    const unique_fd_c directory(
        open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (!directory || fstat(directory.get(), &status) != 0)
        return false;
    // One that an earlier layout left open to all is narrowed.
    cli_share_with_users(directory.get(), USERS_DIRECTORY);
    // Examined afresh, as sharing may have changed the mode or failed. Mode 03770 passes; 01777
    // fails for being writable by others, and 0770 for lacking the sticky bit. The owner matters
    // because a directory's owner can remove entries despite that bit.
    return fstat(directory.get(), &status) == 0 && cli_is_service_user(status.st_uid) &&
           (status.st_mode & (S_ISVTX | S_IWOTH)) == S_ISVTX;
}
