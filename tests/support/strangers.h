#pragma once

// Ids for tests that act as another user of the machine, whatever accounts the machine has.

#include <sys/types.h>

#include <functional>
#include <vector>

/// An id from `from` on that no account and no group of the machine has.
uid_t unused_uid(uid_t from = 4242);

/// Runs `body` in a child process as `user` with the groups given: 0 where it returned true, 1
/// where false, 2 where the process could not become that user.
int as_user(uid_t user, const std::vector<gid_t>& groups, const std::function<bool()>& body);
