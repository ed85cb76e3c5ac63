/*
 * Keeps the root of this process and translates paths between host and switch. The root is worked
 * out from the environment on first use, and published there for child processes. Path
 * translation, the service user and module lookup all read that one shared object, so moving the
 * root changes their later answers.
 */
#include "platform/system/root.h"

#include "platform/system/files.h"
#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <filesystem>

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string absolute(std::string_view path)
{
    std::error_code ignored;
    return cli_normal_path(std::filesystem::absolute(path, ignored).native());
}

std::string_view environment(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

std::string default_root()
{
    if (const auto root = environment("QEL_ROOT"); !root.empty())
        return absolute(root);
    if (const auto state = environment("XDG_STATE_HOME"); !state.empty())
        return absolute(state) + "/qel";
    std::string home(environment("HOME"));
    if (const passwd* user = home.empty() ? getpwuid(getuid()) : nullptr)
        home = user->pw_dir;
    return cli_normal_path(home + "/.local/state/qel");
}

struct root_t {
    std::string path;
    std::optional<uid_t> owner;

    explicit root_t(std::string host_path) : path(std::move(host_path))
    {
        // The programs we start must find the same root from any working directory.
        setenv("QEL_ROOT", path.c_str(), 1);
        // An empty path lets "/" + "etc" style joins work without a double slash. The variable is
        // set first and keeps "/", because an empty one would count as unset.
        if (path == "/")
            path.clear();
    }
};

root_t& root()
{
    // Never destroyed: other static objects use the root in their destructors.
    static root_t& instance = *new root_t(default_root());
    return instance;
}

} // namespace

const std::string& cli_root()
{
    return root().path;
}

void cli_set_root(std::string_view host_path)
{
    root_t& current = root();
    // Assigning the whole object also forgets the cached owner, which belonged to the old root.
    // The settings are reloaded only once the new root is in place.
    current = root_t(absolute(host_path));
    cli_settings_reload();
}

std::string cli_normal_path(std::string_view path)
{
    std::string normal;
    for (const std::string_view step : text_split(path, "/")) {
        // Going up from the top stays there: "/a/../../b" becomes "/b".
        if (step == "..")
            normal.resize(normal.empty() ? 0 : normal.rfind('/'));
        else if (step != ".")
            normal.append("/").append(step);
    }
    return normal.empty() ? "/" : normal;
}

std::string cli_host_path(std::string_view switch_path)
{
    const std::string path = cli_normal_path(switch_path);
    return path == "/" && !cli_root().empty() ? cli_root() : cli_root() + path;
}

std::string cli_switch_path(std::string_view host_path)
{
    const std::string& top = cli_root();
    if (host_path == top)
        return "/";
    // The slash test keeps root "/srv/x" from matching "/srv/xy". The equal case has returned
    // already, so the index is within the path.
    if (host_path.starts_with(top) && host_path[top.size()] == '/')
        host_path.remove_prefix(top.size());
    return std::string(host_path);
}

uid_t cli_service_uid()
{
    struct stat status {};
    // Only a successful lookup is cached. Until one succeeds, the effective user stands in and the
    // next call tries again.
    if (!root().owner && stat(cli_host_path("/").c_str(), &status) == 0)
        root().owner = status.st_uid;
    return root().owner ? *root().owner : geteuid();
}

bool cli_is_service_user(uid_t uid)
{
    return uid == 0 || uid == cli_service_uid();
}

const std::string& cli_install_dir()
{
    static const std::string directory = [] {
        Dl_info library{};
        // The address of a function in this file finds the library that holds it;
        // "/opt/q/lib/libx.so" then gives "/opt/q".
        dladdr(reinterpret_cast<void*>(&absolute), &library);
        std::error_code ignored;
        return std::filesystem::canonical(library.dli_fname, ignored)
            .parent_path()
            .parent_path()
            .native();
    }();
    return directory;
}

std::string cli_module_path(std::string_view file_name)
{
    // Normalizing adds the leading slash that both joins need and keeps ".." from climbing out of
    // the library directory.
    const std::string name = cli_normal_path(file_name);
    const std::string own = cli_host_path(CLI_MODULE_DIR) + name;
    return access(own.c_str(), F_OK) == 0 ? own : cli_install_dir() + "/lib" + name;
}
