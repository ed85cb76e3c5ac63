#include "platform/system/saved_config.h"

#include "platform/system/root.h"

#include <sys/stat.h>
#include <unistd.h>

const char* cli_startup_config_as_loaded()
{
    const std::string as_loaded = cli_host_path(CLI_STARTUP_AS_LOADED);
    struct stat startup, loaded;
    // Who may read the start-up configuration but not this copy of it reads the file itself.
    const bool current = stat(cli_host_path(CLI_STARTUP_CONFIG).c_str(), &startup) == 0 &&
                         stat(as_loaded.c_str(), &loaded) == 0 &&
                         access(as_loaded.c_str(), R_OK) == 0 &&
                         startup.st_mtim.tv_sec == loaded.st_mtim.tv_sec &&
                         startup.st_mtim.tv_nsec == loaded.st_mtim.tv_nsec;
    return current ? CLI_STARTUP_AS_LOADED : CLI_STARTUP_CONFIG;
}
