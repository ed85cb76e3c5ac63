#pragma once

// Who uses the switch: the service user, the superuser, and the members of one group of the host.
// Only they take part in the locks that the shells and the server share, and only their records go
// to the accounting log.

#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

/// The group of the switch's users: the setting `users_group`, a group's name or number; without
/// it, the group of the root directory. None when the setting names no group of the host.
std::optional<gid_t> cli_users_group();

/// True for the service user, the superuser, and one whose credentials hold that group, as its
/// own or a further one: `has_group` says what they hold. Credentials are what the kernel gives a
/// process, and so what the shared files' rights judge; a user whom the host's database adds to
/// the group has it from their next login.
bool cli_is_switch_user(uid_t uid, const std::function<bool(gid_t)>& has_group);
/// The same for this process, by its own credentials.
bool cli_process_is_switch_user();

/// Gives what `fd` has open, when this process owns it, to the users' group with `mode`: the file
/// or directory is then theirs to share and nobody else's. False when it is someone else's or the
/// mode could not be set; the group is left as it is where this process may not give it away.
bool cli_share_with_users(int fd, mode_t mode);

/// Makes the directory where it is missing, and shares it with the users: each of them may add
/// files to it and remove only their own, and what they add belongs to the group. False when it is
/// not a directory that only they can change.
bool cli_make_users_directory(const std::string& host_path);
