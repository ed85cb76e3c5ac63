/*
 * Creates and opens shared databases, which are files ending in ".sdb" in /var/run under the root.
 */
#include "platform/store/sdb.h"

#include "platform/system/root.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>

namespace {

constexpr char database_directory[] = "/var/run";

int open_database(const char* name, int flags, unique_fd_c& database)
{
    // A slash would let the name lead out of the directory.
    if (!name || !*name || std::strchr(name, '/'))
        return EINVAL;
    const std::string path = cli_host_path(database_directory) + '/' + name + ".sdb";
    // O_NOFOLLOW refuses a symbolic link in the file's place. O_CREAT comes without O_TRUNC, so
    // existing contents stay.
    database.reset(open(path.c_str(), flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0644));
    return database ? 0 : errno;
}

} // namespace

int sdb_create(const char* name)
{
    if (!cli_make_directories(cli_host_path(database_directory)))
        return errno;
    unique_fd_c database;
    return open_database(name, O_CREAT, database);
}

int sdb_open(const char* name, unique_fd_c& database)
{
    return open_database(name, 0, database);
}
