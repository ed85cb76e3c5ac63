#include "cli_private/definitions/loader.h"

#include "cli_private/definitions/cli_read_commands_file.h"
#include "cli_private/grammar/token_id.h"
#include "cli_private/modes/server_state.h"
#include "platform/log/debug.h"
#include "platform/runtime/component_index.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr char mode_list_name[] = "modes.cfg";
constexpr char relative_definition_directory[] = "definitions";

// The entries of a directory, in the order of its listing; nothing when it cannot be read.
std::optional<std::vector<fs::path>> list_directory(const fs::path& directory)
{
    std::vector<fs::path> paths;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error);
         !error && entry != fs::directory_iterator(); entry.increment(error))
        paths.push_back(entry->path());
    return error ? std::nullopt : std::optional(std::move(paths));
}

bool is_definition_file(const fs::path& path)
{
    std::error_code error;
    return path.native().ends_with(".cli") && fs::is_regular_file(path, error);
}

// Each of these gives the number of failures, all of which it has reported.

int load_file(mode_tree_c& modes, const fs::path& path, cmdfile_handler_t error_handler)
{
    add_comp_index(path.stem().native());
    cli_set_comp_index_from_name(path.stem().c_str());
    if (cli_read_commands_file(modes, path.c_str(), error_handler) == 0)
        return 0;
    if (!cmdfile_silent_failure().empty())
        cmdfile_deliver(cmdfile_silent_failure());
    return 1;
}

// Every directory may have one under the same base name, so these are remembered by their paths.
int load_mode_list(mode_tree_c& modes, const fs::path& path, cmdfile_handler_t error_handler)
{
    if (g_cli_loaded_files.has_string(path.native()))
        return 0;
    g_cli_loaded_files.del(mode_list_name);
    g_cli_loaded_files.add(path.native());
    return load_file(modes, path, error_handler);
}

/// The definition files that one load has read, by their names.
using read_files_t = std::map<fs::path, fs::path>;

// A file of a name that is taken would be skipped without a word, and its commands missed.
bool is_read_already(const fs::path& path, read_files_t& read)
{
    const auto [first, is_new] = read.try_emplace(path.filename(), path);
    if (is_new || first->second == path)
        return false;
    cmdfile_deliver(cli_switch_path(path.native()) + ": not read, as " +
                    cli_switch_path(first->second.native()) + " has the same name");
    return true;
}

int load_directory(mode_tree_c& modes, const fs::path& directory, cmdfile_handler_t error_handler,
                   read_files_t& read)
{
    auto paths = list_directory(directory);
    if (!paths) {
        error_handler_g = error_handler;
        cmdfile_deliver("Couldn't open directory " + cli_switch_path(directory.native()));
        return 1;
    }
    std::ranges::sort(*paths);

    int failures = 0;
    if (const auto mode_list = directory / mode_list_name;
        std::ranges::binary_search(*paths, mode_list))
        failures += load_mode_list(modes, mode_list, error_handler);
    for (const fs::path& path : *paths)
        if (is_definition_file(path) && !is_read_already(path, read))
            failures += load_file(modes, path, error_handler);
    return failures;
}

} // namespace

bool clis_reads_definition_file(const fs::path& path)
{
    return path.filename() == mode_list_name || is_definition_file(path);
}

int clis_load_command_files(clis_c& server, const std::vector<std::string>& further_directories,
                            cmdfile_handler_t error_handler)
{
    // What this process has loaded into an earlier tree is not in a new one.
    if (server.mode_tree.get_subs().empty())
        g_cli_loaded_files.clear();
    read_files_t read;
    int failures =
        load_directory(server.mode_tree, cli_host_path(CLI_DEFINITION_DIR), error_handler, read);
    for (const std::string& directory : further_directories)
        failures += load_directory(server.mode_tree, directory, error_handler, read);
    server.mode_tree.prepare_search();
    return failures;
}

int clis_load_feature_set_cli(clis_c& server, cmdfile_handler_t error_handler)
{
    const fs::path directory = cli_host_path(CLI_FEATURE_DEFINITION_DIR);
    std::error_code error;
    if (!fs::exists(directory, error))
        return 0;
    read_files_t read;
    const int failures = load_directory(server.mode_tree, directory, error_handler, read);
    server.mode_tree.prepare_search();
    return failures;
}

void mode_tree_c::load_command_files()
{
    const fs::path directory = relative_definition_directory;
    const auto paths = list_directory(directory);
    if (!paths) {
        std::printf("Couldn't open directory %s\n", directory.c_str());
        return;
    }
    if (const auto mode_list = directory / mode_list_name;
        cli_read_commands_file(*this, mode_list.c_str()) != 0) {
        cli_debug_history("mtr: Couldn't load command file -  %s", mode_list.c_str());
        return;
    }
    for (const fs::path& path : *paths) {
        if (std::error_code error; !fs::exists(path, error)) {
            std::printf("Couldn't stat %s\n", path.c_str());
        } else if (is_definition_file(path)) {
            std::printf("Loading %s\n", path.c_str());
            cli_read_commands_file(*this, path.c_str());
        }
    }
}
