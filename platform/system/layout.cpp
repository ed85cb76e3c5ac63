#include "platform/system/layout.h"

#include "platform/system/config_lock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/users.h"

#include <cerrno>
#include <filesystem>
#include <span>

#include <unistd.h>

namespace {

constexpr mode_t OWNERS = 0755;
constexpr mode_t EVERYONES = 01777;

constexpr struct {
    const char* path;
    mode_t mode;
} directories[] = {
    {"/", OWNERS},
    {CLI_MODULE_DIR, OWNERS},
    {CLI_DEFINITION_DIR, OWNERS},
    {"/bootflash/routing-sw/config", OWNERS},
    {"/config", OWNERS},
    {"/volatile", EVERYONES},
    {"/tmp", EVERYONES},
    {"/rd/fifo", EVERYONES},
    {"/userdata", EVERYONES},
    {"/var/log", OWNERS},
    {"/var/store", 0700},
    {"/var/run/zeq", OWNERS},
};

} // namespace

bool cli_lay_out_root()
{
    for (const auto& [path, mode] : directories)
        if (!cli_make_directories(cli_host_path(path), mode))
            return false;
    // Only the switch's users add locks and access points, and each removes only their own.
    for (const char* shared : {CLI_LOCK_DIR, "/var/run/zeq/open"})
        if (!cli_make_users_directory(cli_host_path(shared)))
            return false;
    using names_t = std::span<const char* const>;
    for (const names_t names : {names_t(CLI_SHARED_LOCK_FILES), names_t(CLI_OWNERS_LOCK_FILES)})
        for (const char* name : names)
            if (!cli_make_shared_lock_file(name))
                return false;

    const std::string link = cli_host_path(CLI_PROGRAM_DIR);
    const std::string programs = cli_install_dir() + "/bin";
    std::error_code not_a_link;
    if (std::filesystem::read_symlink(link, not_a_link) != programs && !not_a_link)
        unlink(link.c_str());
    return symlink(programs.c_str(), link.c_str()) == 0 || errno == EEXIST;
}
