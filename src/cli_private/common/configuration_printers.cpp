#include "cli_private/common/configuration_printers.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr std::string_view server_printers[] = {
    server_printer::show_running_config,
    server_printer::show_startup_config,
};

/// Made on first use, so that the tables of every file may note theirs as the process starts.
std::set<std::string, std::less<>>& noted_printers()
{
    static std::set<std::string, std::less<>> noted;
    return noted;
}

} // namespace

void cli_note_configuration_printer(std::string_view handler)
{
    noted_printers().emplace(handler);
}

bool cli_is_configuration_printer(std::string_view handler)
{
    return std::ranges::find(server_printers, handler) != std::end(server_printers) ||
           noted_printers().contains(handler);
}
