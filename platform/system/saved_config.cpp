#include "platform/system/saved_config.h"

#include "platform/system/root.h"

#include <sys/stat.h>

const char* cli_startup_config_as_loaded()
{
    struct stat startup, loaded;
    const bool current = stat(cli_host_path(CLI_STARTUP_CONFIG).c_str(), &startup) == 0 &&
                         stat(cli_host_path(CLI_STARTUP_AS_LOADED).c_str(), &loaded) == 0 &&
                         startup.st_mtim.tv_sec == loaded.st_mtim.tv_sec &&
                         startup.st_mtim.tv_nsec == loaded.st_mtim.tv_nsec;
    return current ? CLI_STARTUP_AS_LOADED : CLI_STARTUP_CONFIG;
}
