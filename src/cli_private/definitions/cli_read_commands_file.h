// Compiles command-definition files into a mode tree. A process reads definitions on one thread.
#pragma once

#include "cli_private/definitions/reader_state.h"

class cmd_data_c;
class mode_tree_c;
class parse_tree_c;

/// Adds the commands of the file at the host's `path` to `modes`, in that tree's memory, unless a
/// file of that base name is loaded. While g_merge_in is 0, it takes a loaded file's commands out.
///
/// Each error goes to `error_handler`, or to standard error, as "FILE:LINE: TEXT". The rest of the
/// file is still read, and nothing is rolled back. 0 on success, 1 when the file failed.
int cli_read_commands_file(mode_tree_c& modes, const char* path,
                           cmdfile_handler_t error_handler = nullptr);

/// Runs every statement of a file, loaded or not. 0 when all succeeded, else -1.
int process_file(mode_tree_c& modes, const char* path);

/// Some directives fail without a message. This gives the position and text of the first that did
/// in the file read last; empty when none did.
const std::string& cmdfile_silent_failure();

/// Runs one statement; non-zero on success.
int run_directive(mode_tree_c& modes, parse_tree_c& graph, const char* statement,
                  cmd_data_c& command);

/// Defines a command that has just been compiled again in each of its further modes. False when
/// that failed in any of them.
bool replay_command_for_modes(mode_tree_c& modes, parse_tree_c& graph, cmd_data_c& command);
