// What the dispatcher's mode changes depend on, beside the stack itself.
#pragma once

#include "cli_private/dispatch/cli_mode_stack.h"

#include <string_view>

/// What the latest mode change did, of any dispatcher.
extern mode_change_t g_mode_change_outcome;

/// The mode that a command with several target modes enters: the one that its handler chose
/// (g_forced_chmode), or "/exec" when that is not among them. Without a choice, `target_mode`.
const char* backend_selected_mode_name(const char* target_mode);

/// Whether a command of this mode (may be null) is an exec command with a "$" parameter in a
/// configuration profile.
int is_parameterized_exec_cmd(const char* mode);

/// Each ends its profile mode, with a message, when the executed `line` has left it.
void exit_config_profile_mode(const char* line, const char* mode);
void exit_maintenance_profile_mode(const char* line, const char* mode);

/// 1 for a line that runs at once in the maintenance-profile mode, rather than being stored.
int filter_unreal_commands(const char* line);

/// The layer mode that a line gives its interface, as g_cmd_switchport takes it.
enum layer_change_t : int { LAYER_UNCHANGED = -1, LAYER_ROUTED = 1, LAYER_SWITCHED = 2 };
layer_change_t layer_change_of(std::string_view line);
