#include "platform/system/saved_config.h"

#include "platform/system/files.h"
#include "platform/system/root.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool same_time(const timespec& one, const timespec& other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

bool later(const timespec& one, const timespec& other)
{
    return one.tv_sec != other.tv_sec ? one.tv_sec > other.tv_sec : one.tv_nsec > other.tv_nsec;
}

} // namespace

bool cli_is_kept_configuration(const std::string& host_path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = fs::weakly_canonical(host_path, error);
    if (error)
        return false;
    for (const std::string& kept :
         {std::string(CLI_STARTUP_CONFIG), cli_saved_config_path(CLI_SAVED_CONFIG_COUNT - 1)}) {
        const fs::path directory =
            fs::weakly_canonical(fs::path(cli_host_path(kept)).parent_path(), error);
        if (!error &&
            std::mismatch(directory.begin(), directory.end(), file.begin(), file.end()).first ==
                directory.end())
            return true;
    }
    return false;
}

void cli_narrow_kept_configurations()
{
    namespace fs = std::filesystem;
    for (const std::string& kept :
         {std::string(CLI_STARTUP_CONFIG), cli_saved_config_path(CLI_SAVED_CONFIG_COUNT - 1)}) {
        std::error_code error;
        const fs::path directory = fs::path(cli_host_path(kept)).parent_path();
        for (fs::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
             entry.increment(error)) {
            // By what is open, so that no link turns up in its place meanwhile.
            const unique_fd_c file(
                open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat status {};
            if (file && fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_uid == geteuid() && (status.st_mode & ~CLI_SAVED_CONFIG_MODE & 0777))
                fchmod(file.get(), status.st_mode & CLI_SAVED_CONFIG_MODE);
        }
    }
}

const char* cli_startup_config_as_loaded()
{
    const std::string as_loaded = cli_host_path(CLI_STARTUP_AS_LOADED);
    struct stat startup, loaded;
    if (lstat(as_loaded.c_str(), &loaded) != 0)
        return CLI_STARTUP_CONFIG;
    // A change of the start-up configuration that keeps its time of change is still a change of
    // its status, which nobody can set back. A link would show the status of whatever it leads to,
    // an older file as well as the one that was read.
    const bool current = lstat(cli_host_path(CLI_STARTUP_CONFIG).c_str(), &startup) == 0 &&
                         S_ISREG(startup.st_mode) && S_ISREG(loaded.st_mode) &&
                         same_time(startup.st_mtim, loaded.st_mtim) &&
                         !later(startup.st_ctim, loaded.st_ctim);
    if (!current) {
        // It holds what the start-up configuration held, maybe with rights it no longer gives.
        unlink(as_loaded.c_str());
        return CLI_STARTUP_CONFIG;
    }
    // Who may read the start-up configuration but not this copy of it reads the file itself.
    return access(as_loaded.c_str(), R_OK) == 0 ? CLI_STARTUP_AS_LOADED : CLI_STARTUP_CONFIG;
}

mode_t cli_saved_config_copy_mode(const std::string& host_path)
{
    struct stat source;
    if (stat(host_path.c_str(), &source) == 0)
        return CLI_SAVED_CONFIG_MODE & source.st_mode;
    return errno == ENOENT ? CLI_SAVED_CONFIG_MODE : S_IRUSR | S_IWUSR;
}
