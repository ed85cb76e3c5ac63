// Locks on configuration files, between the processes of one switch. A lock ends with its holder
// and is not inherited by a child.
#pragma once

#include "platform/system/files.h"

class fixed_string_c;

/// Every shell of the switch's users must be able to create files here, and only theirs.
constexpr char CLI_LOCK_DIR[] = "/var/lock";

/// The lock file that orders the shells' VLAN lines.
constexpr char CLI_VLAN_HOLDER[] = "vlan.holder";
/// The lock files that all shells share, which the services make at start.
constexpr const char* CLI_SHARED_LOCK_FILES[] = {CLI_VLAN_HOLDER};
/// The lock files of files that only the switch's own user may edit, which the services make at
/// start too: only that user and the superuser can take them. The candidate configuration's.
constexpr const char* CLI_OWNERS_LOCK_FILES[] = {"candidate-config"};

/// The host's path of the lock file for the base name of `file`.
std::string cli_lock_file_path(std::string_view file);
/// Opens, and if need be creates, a regular file of that directory that the switch's users can
/// write; one of CLI_OWNERS_LOCK_FILES only as the switch's own user or the superuser, and only
/// when it is the switch's own user's alone (EACCES otherwise).
unique_fd_c cli_open_lock_file(const char* name);
/// Makes that file this process's, the service's, in place of one that a user made or replaced: a
/// file that all shells share is then no user's to narrow or widen, and one of the owner's is
/// nobody else's to take.
bool cli_make_shared_lock_file(const char* name);

/// Locks the base name of `file` for `owner`; 1 also when this process holds it already. On 0 the
/// two texts say who holds it and since when ("?" when that is not known); both are empty when
/// nobody does and the lock could not be taken all the same, for the reason that errno gives.
int cli_lock_config_file(const char* file, const char* owner, fixed_string_c& holder,
                         fixed_string_c& since);
/// 0 when this process does not hold the lock.
int cli_unlock_config_file(const char* file);
bool cli_holds_config_file_lock(const char* file);
/// Whether another process holds the lock, without taking it; the two texts then say who and since
/// when, as cli_lock_config_file gives them.
bool cli_config_file_lock_held(const char* file, fixed_string_c& holder, fixed_string_c& since);
