// Fills a server state with the switch's command definitions.
#pragma once

#include "cli_private/definitions/reader_state.h"

#include <filesystem>
#include <string>
#include <vector>

class clis_c;

/// The definitions of the features that are loaded only on request.
constexpr char CLI_FEATURE_DEFINITION_DIR[] = "/orva/etc/cli/features";

/// Loads /orva/etc/cli and then each further directory (the host's paths): modes.cfg first, then
/// the .cli files in sorted order. A file's base name is its component's name for token ids, and
/// must be unique among the .cli files. The result is the number of files and directories that
/// failed. It does not set `parse_tree_ready`.
int clis_load_command_files(clis_c& server,
                            const std::vector<std::string>& further_directories = {},
                            cmdfile_handler_t error_handler = nullptr);

/// Whether loading a directory reads this file of it: its modes.cfg and its .cli files.
bool clis_reads_definition_file(const std::filesystem::path& path);

/// The same for the features' directory, which need not exist.
int clis_load_feature_set_cli(clis_c& server, cmdfile_handler_t error_handler = nullptr);
