#include "cli_tparser/builtins/rc_file.h"

#include "platform/runtime/cmd_frontend.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

constexpr mode_t rc_file_mode = 0644;
constexpr int default_device_context = 1;

/// Opens the file, made if need be, so that no other shell is changing it.
unique_fd_c open_locked(const std::string& path)
{
    for (;;) {
        unique_fd_c file(
            open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, rc_file_mode));
        struct stat opened, named;
        if (!file || flock(file.get(), LOCK_EX) != 0 || fstat(file.get(), &opened) != 0 ||
            !S_ISREG(opened.st_mode))
            return {};
        // The shell that we waited for has put a new file in its place.
        if (lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino)
            return file;
    }
}

std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        lines.push_back(text.substr(0, text.find('\n')));
        text.remove_prefix(std::min(lines.back().size() + 1, text.size()));
    }
    return lines;
}

/// Neither keywords nor alias names know case.
bool has_key(std::string_view line, std::string_view key)
{
    line = text_trim(line);
    return starts_with_ignoring_case(line, key) &&
           (line.size() == key.size() || is_space(line[key.size()]));
}

} // namespace

char* cli_username_rc_cli_get_filename(const char* user, char* buffer, unsigned size)
{
    const char* given = std::getenv("SYSMGR_KVU_ID");
    const int context = given ? std::atoi(given) : default_device_context;
    if (context == default_device_context)
        std::snprintf(buffer, size, "/bootflash/%s.rc.cli", user);
    else
        std::snprintf(buffer, size, "/bootflash/kvu_%d/%s.rc.cli", context, user);
    return buffer;
}

std::string cli_rc_file_path()
{
    char name[200];
    return cli_username_rc_cli_get_filename(cmd_globals.user_name, name, sizeof name);
}

int cli_username_rc_cli_update(const char* key, const char* line)
{
    const std::string name = cli_rc_file_path(), path = cli_host_path(name);
    const unique_fd_c file = open_locked(path);
    const auto old_text = file ? cli_read_all(file.get()) : std::nullopt;
    if (!old_text) {
        const int error = errno;
        std::fprintf(stderr, "Failed to open input file %s\n", name.c_str());
        if (error != 0)
            std::fprintf(stderr, "%% %s\n", std::strerror(error));
        return -1;
    }

    auto lines = lines_of(*old_text);
    const auto found = std::ranges::find_if(lines, [key](auto old) { return has_key(old, key); });
    if (found != lines.end() && line)
        *found = line;
    else if (found != lines.end())
        lines.erase(found);
    else if (line)
        lines.emplace_back(line);

    std::string text;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].size() >= CLI_RC_MAX_LINE) {
            std::fprintf(stderr, "ERROR: line %zu too long in %s (max is %zu)\n", index + 1,
                         name.c_str(), CLI_RC_MAX_LINE);
            return -1;
        }
        (text += lines[index]) += '\n';
    }
    if (text != *old_text && !cli_replace_file(path, text, rc_file_mode)) {
        std::fprintf(stderr, "Failed to create file %s\n", name.c_str());
        return -1;
    }
    return 0;
}
