#include "cli_tirel/uri/directory.h"

#include "cli_tirel/session/memory.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/session/trace.h"
#include "cli_tirel/uri/dir_stack.h"
#include "cli_tirel/uri/shell_uri.h"
#include "platform/runtime/system_manager.h"
#include "platform/system/syserr.h"
#include "platform/uri/locations.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

int tirel_allow_redirection = 1;

namespace {

int refuse(const char* reason)
{
    std::puts(reason);
    return 1;
}

// The path on the switch of a directory that the user may enter, with links resolved.
std::optional<std::string> enterable_directory(const std::string& local_path, const char* scheme)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::canonical(uri_map_targetfs_path_get(scheme, ""), error);
    if (error)
        return std::nullopt;
    const fs::path real = fs::canonical(local_path, error);
    char below[sizeof g_cli_current_dir];
    if (error || !fs::is_directory(real, error) || access(real.c_str(), X_OK) != 0 ||
        tirel_uri_get_relative_path(below, sizeof below, real.c_str(), root.c_str()) != 0)
        return std::nullopt;
    std::string directory = std::string(uri_map_scheme_directory(scheme)) + below;
    if (directory.size() >= sizeof g_cli_current_dir)
        return std::nullopt;
    return directory;
}

void move_to(const std::string& directory, const tirel_uri_entry_t& row)
{
    robust_strncpy(g_cli_current_dir, directory.c_str());
    TIREL_TRACE_PLAIN(uri, "Current Directory = %s\n", g_cli_current_dir);
    TIREL_TRACE_PLAIN(uri, "Changing current scheme to %s\n", row.scheme);
    robust_strncpy(g_cli_current_scheme, row.scheme);
    g_cli_current_dir_uri.type = g_cli_current_scheme_uri_mask = row.mask;
    tirel_allow_redirection = row.mask == URI_VOLATILE || row.mask == URI_SLOT0;
    tirel_get_pwd(&g_cli_current_dir_uri, row.scheme, g_cli_current_dir);
    setenv("QEL_PWD", g_cli_current_dir, 1);

    // The process keeps off the file system, which may be a removable one.
    if (chdir(sysmgrcmn_tmp_directory_uri_get("qel").c_str()) != 0)
        TIREL_TRACE(errors, "Cannot enter the temporary directory\n");
}

} // namespace

int tirel_chdir(param_info_cpp_* block)
{
    if (block->arg_count == 0 || block->args[0]->type != QEL_ARG_URI || !block->args[0]->value)
        return refuse("Invalid directory");
    const auto& target = *static_cast<const uri_info_t*>(block->args[0]->value);

    TIREL_TRACE_PLAIN(uri, "Local server check\n");
    if (!tirel_uri_is_local_server(&target))
        return refuse("Changing directory to a non-local server is not allowed");
    if (target.type == URI_LOGFLASH)
        return refuse("Changing directory to logflash is not allowed.");

    std::string local_path;
    if (const int status = util_cli_targetfs_path_get(&target, local_path))
        return refuse(syserr2str(status));
    const int row = tirel_uri_table_get_entry_by_scheme(target.scheme);
    if (row < 0)
        TIREL_TRACE_PLAIN(errors, "Scheme not found in tirel_uri_table\n");
    const auto directory = enterable_directory(local_path, target.scheme);
    if (row < 0 || !directory)
        return refuse("Invalid directory");

    move_to(*directory, tirel_uri_table[row]);
    return 0;
}

int tirel_get_pwd(uri_info_t* uri, const char* scheme, const char* directory)
{
    const char* base = uri_map_scheme_directory(scheme);
    char path[sizeof uri->path];
    if (!base || tirel_uri_get_relative_path(path, sizeof path, directory, base) != 0)
        return -1;
    qel_uri_info_populate(uri, scheme, "", "", "", "", 0, path);
    return 0;
}

int tirel_print_pwd(param_info_cpp_* block)
{
    const uri_info_t& uri = *block->current_uri;
    std::printf("%s:%s\n", uri.scheme, uri.path[0] ? uri.path + 1 : "");
    return 0;
}
