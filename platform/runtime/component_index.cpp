#include "platform/runtime/component_index.h"

#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <deque>

#include <fcntl.h>

namespace {

/// One name to a line; the first has the number 1.
constexpr char LIST_PATH[] = "/orva/etc/components";

std::deque<std::string>& names()
{
    static auto& list = *new std::deque<std::string>;
    static unsigned read_at = 0;
    if (std::exchange(read_at, cli_settings_generation()) != cli_settings_generation()) {
        const std::string text = cli_read_file(cli_host_path(LIST_PATH)).value_or("");
        const auto lines = text_split(text, "\n");
        list = {lines.begin(), lines.end()};
    }
    return list;
}

int index_of(std::string_view name)
{
    const auto found = std::ranges::find(names(), name);
    return found == names().end() ? 0 : static_cast<int>(found - names().begin()) + 1;
}

} // namespace

int find_comp_index_from_name(const char* name)
{
    return name ? index_of(name) : 0;
}

const char* find_comp_name_from_index(int index)
{
    return index > 0 && index <= static_cast<int>(names().size()) ? names()[index - 1].c_str() : "";
}

int add_comp_index(std::string_view name)
{
    if (name.empty() || name.find('\n') != std::string_view::npos)
        return 0;
    if (const int index = index_of(name))
        return index;
    const unique_fd_c file(
        open(cli_host_path(LIST_PATH).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    cli_write_all(file.get(), names().emplace_back(name) + "\n");
    return static_cast<int>(names().size());
}

uint32_t dreft_get_uuid_from_name(std::string_view name)
{
    uint32_t hash = 2166136261;
    for (const char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619;
    return hash;
}
