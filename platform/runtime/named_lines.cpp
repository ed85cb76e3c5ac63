#include "platform/runtime/named_lines.h"

#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <fcntl.h>

namespace {

// A line may itself hold line feeds.
constexpr char terminator = '\0';

std::string path_of(std::string_view directory, std::string_view name)
{
    return cli_host_path(directory).append("/").append(name);
}

} // namespace

bool named_lines_is_name(std::string_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return is_letter(c) || is_digit(c) || c == '-' || c == '_';
    });
}

bool named_lines_append(std::string_view directory, std::string_view name, std::string_view line)
{
    if (!named_lines_is_name(name) || !cli_make_directories(cli_host_path(directory)))
        return false;
    const unique_fd_c file(open(path_of(directory, name).c_str(),
                                O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    return file && cli_write_all(file.get(), std::string(line) + terminator);
}

std::vector<std::string> named_lines_read(std::string_view directory, std::string_view name)
{
    if (!named_lines_is_name(name))
        return {};
    const std::string contents = cli_read_file(path_of(directory, name)).value_or("");
    const std::vector<std::string_view> lines = text_split(contents, {&terminator, 1});
    return {lines.begin(), lines.end()};
}
