// The answers of the small services that a shell consults.
#pragma once

#include "platform/transport/zeq.h"

/// Each profile is a file of fully qualified commands in one of these directories.
constexpr char CONFIG_PROFILE_DIR[] = "/var/store/config-profiles";
constexpr char MAINTENANCE_PROFILE_DIR[] = "/var/store/maintenance-profiles";

/// Keeps a command in the profile that the request names. Without one, the command is for the
/// shell to run.
void answer_config_profile(zeq_handle_t handle, zeq_ref_t request);
void answer_maintenance_profile(zeq_handle_t handle, zeq_ref_t request);

/// Blocks the lines that begin with one of the comma-separated commands of the setting
/// "fabric_blocked_commands".
void answer_fabric_access(zeq_handle_t handle, zeq_ref_t request);
