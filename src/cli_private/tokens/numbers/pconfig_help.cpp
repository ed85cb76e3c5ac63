/*
 * Turns the heading lines of the numbered saved configuration files into help labels, one summary
 * for each number that has any.
 */
#include "cli_private/tokens/numbers/pconfig_help.h"

#include "platform/system/root.h"

#include <fstream>

namespace {

struct shelf_t {
    const char* prefix;
    int first;
    int last;
};

// The two number ranges must stay apart, or a number would be offered twice.
constexpr shelf_t shelves[] = {
    {"/bootflash/routing-sw/pconfig.", 0, 3},
    {"/disk/bootflash/routing-sw/pconfig.", 4, 9},
};

struct heading_t {
    std::string_view prefix;
    const char* joiner;
};

constexpr heading_t headings[] = {
    {"! Last Changed:", ""},
    {"! By user:", " by "},
    {"! Command:", " via "},
};

} // namespace

void cli_add_pconfig_help(help_label_ptrs_c& labels)
{
    fixed_string_c path;
    fixed_string_c summary;
    for (const shelf_t& shelf : shelves)
        for (int number = shelf.first; number <= shelf.last; ++number) {
            path.format("%s%d", shelf.prefix, number);
            cli_sift_out_pconfig_help(path, summary);
            if (!summary.empty())
                labels.add(summary.c_str(), std::to_string(number).c_str(), false, false);
        }
}

void cli_sift_out_pconfig_help(const fixed_string_c& path, fixed_string_c& summary)
{
    constexpr size_t max_line = 256;
    summary.reset();
    std::ifstream file(cli_host_path(path));
    // A file that cannot be opened gives no lines and leaves the summary empty.
    for (std::string line; std::getline(file, line) && !line.starts_with("version");) {
        line.resize(std::min(line.size(), max_line));
        if (line.ends_with('\r'))
            line.pop_back();
        // The size test keeps substr in range, as it starts one past the prefix to skip the blank:
        // "! By user: admin" adds " by admin". The parts follow the order of the lines, not that
        // of the table.
        for (const auto& [prefix, joiner] : headings)
            if (line.starts_with(prefix) && line.size() > prefix.size())
                summary += joiner + line.substr(prefix.size() + 1);
    }
}
