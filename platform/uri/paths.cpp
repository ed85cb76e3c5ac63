#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/syserr.h"
#include "platform/uri/locations.h"
#include "platform/values/text.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace {

// Whether symbolic links lead `path` out of `root`.
bool leads_outside(const std::string& path, const std::string& root)
{
    std::error_code error;
    const fs::path real_root = fs::weakly_canonical(root, error);
    const fs::path real = fs::weakly_canonical(path, error);
    if (error)
        return error != std::errc::permission_denied; // opening it will fail with the true reason
    // What is still a link here leads nowhere yet, and creating the file would follow it.
    return fs::is_symlink(real, error) ||
           std::ranges::mismatch(real_root, real).in1 != real_root.end();
}

/// The file system that a path of the switch names, and the rest of the path, which is empty or
/// begins with a slash. What is at the top of the root is the operator's, links and all.
std::pair<std::string, std::string> split_file_system(std::string_view path)
{
    const std::string normal = cli_normal_path(path);
    const size_t end = normal.find('/', 1);
    if (normal == "/" || end == normal.npos)
        return {normal, ""};
    return {normal.substr(0, end), normal.substr(end)};
}

/// A directory of the host that the operator put in place, with the links that lead to it
/// followed.
std::optional<fs::path> real_directory(const std::string& switch_path)
{
    std::error_code error;
    fs::path real = fs::weakly_canonical(cli_host_path(switch_path), error);
    if (error) {
        errno = error.value();
        return std::nullopt;
    }
    return real;
}

} // namespace

std::optional<std::string> uri_resolve_switch_path(std::string_view path)
{
    const auto [file_system, rest] = split_file_system(path);
    const auto real_root = real_directory(file_system);
    const auto real = real_root ? real_directory(file_system + rest) : std::nullopt;
    if (!real)
        return std::nullopt;
    std::error_code error;
    if (fs::is_symlink(*real, error) ||
        std::ranges::mismatch(*real_root, *real).in1 != real_root->end()) {
        errno = EACCES;
        return std::nullopt;
    }
    const std::string below = real->lexically_relative(*real_root);
    return cli_normal_path(file_system + (below == "." ? "" : "/" + below));
}

int uri_open_resolved_directory(std::string_view resolved, std::string& name)
{
    const auto [file_system, rest] = split_file_system(resolved);
    const auto real_root = real_directory(file_system);
    if (!real_root)
        return -1;
    if (rest.empty() && real_root->has_parent_path() && real_root->has_filename()) {
        name = real_root->filename();
        return open(real_root->parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    unique_fd_c directory(open(real_root->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::vector<std::string_view> components = text_split(rest, "/");
    name = components.empty() ? "." : std::string(components.back());
    for (size_t i = 0; directory && i + 1 < components.size(); ++i)
        directory = unique_fd_c(openat(directory.get(), std::string(components[i]).c_str(),
                                       O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return directory.release();
}

int uri_open_resolved(std::string_view resolved, int flags, mode_t mode)
{
    std::string name;
    const unique_fd_c directory(uri_open_resolved_directory(resolved, name));
    return directory ? openat(directory.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode)
                     : -1;
}

std::optional<std::string> uri_map_targetfs_path_cat(std::string_view directory,
                                                     std::string_view path)
{
    std::string joined;
    for (const std::string_view part : {directory, path}) {
        for (const std::string_view component : text_split(part, "/")) {
            if (component == "..") {
                if (joined.empty())
                    return std::nullopt;
                joined.resize(joined.rfind('/'));
            } else if (component != ".") {
                joined.append("/").append(component);
            }
        }
    }
    if (path.ends_with('/'))
        joined += '/';
    return joined;
}

int util_cli_targetfs_path_get(const uri_info_t* uri, std::string& out)
{
    const std::string root = uri_map_targetfs_path_get(uri->scheme, uri->server);
    if (root.empty())
        return syserr_status(ENODEV);
    const auto path = uri_map_targetfs_path_cat("", get_text_field(uri->path));
    if (!path || leads_outside(root + *path, root))
        return syserr_status(EACCES);
    out = root + *path;
    return 0;
}

int util_cli_targetfs_path_get(const uri_info_t* uri, char* out, size_t size)
{
    std::string path;
    if (const int status = util_cli_targetfs_path_get(uri, path))
        return status;
    if (path.size() >= size)
        return syserr_status(ENAMETOOLONG);
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 0;
}

std::vector<std::string> uriutil_complete(const char* text)
{
    const std::string_view typed = text;
    const size_t slash = typed.rfind('/');
    const std::string head(typed.substr(0, (slash != typed.npos ? slash : typed.find(':')) + 1));
    const std::string_view prefix = typed.substr(head.size());

    uri_info_t uri;
    std::string directory;
    const bool typing_server = head.ends_with("://");
    if (typing_server || qel_xml_parse_uri(&uri, head.c_str()) != 0 ||
        util_cli_targetfs_path_get(&uri, directory) != 0)
        return {};

    std::vector<std::string> completions;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename();
        const bool hidden = name.starts_with('.') && prefix.empty();
        std::error_code ignored;
        // A name with a line end or another control character cannot be typed on a line.
        if (name.starts_with(prefix) && !hidden && !text_has_control(name))
            completions.push_back(head + name + (entry->is_directory(ignored) ? "/" : ""));
    }
    std::ranges::sort(completions);
    return completions;
}

const char* qel_util_get_filename(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}
