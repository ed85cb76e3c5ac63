#pragma once

// Local shared databases: named files under the root that one service writes and the switch's other
// processes may read, and that do not outlast the switch's run. Calls give 0, or an errno value.

#include "platform/system/files.h"

/// `name` is a plain file name. A database that exists is left as it is.
int sdb_create(const char* name);
/// Opens an existing database for reading and writing.
int sdb_open(const char* name, unique_fd_c& database);
