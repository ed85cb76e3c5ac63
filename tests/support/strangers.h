#pragma once

// Ids for tests that act as another user of the machine, whatever accounts the machine has.

#include <sys/types.h>

/// An id from `from` on that no account and no group of the machine has.
uid_t unused_uid(uid_t from = 4242);
