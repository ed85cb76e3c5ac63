#pragma once

// The root: the directory of the host under which one switch's files live. Users and messages see
// the switch's paths; only system calls get the host's.

#include <string>
#include <string_view>

#include <sys/types.h>

constexpr char CLI_PROGRAM_DIR[] = "/orva/bin";
constexpr char CLI_MODULE_DIR[] = "/orva/lib";
constexpr char CLI_DEFINITION_DIR[] = "/orva/etc/cli";

/// $QEL_ROOT, else ${XDG_STATE_HOME:-~/.local/state}/qel; absolute, without a final slash.
const std::string& cli_root();
/// Moves this process, and the programs it starts, to another root.
void cli_set_root(std::string_view host_path);

/// The host's path for a path of the switch, which is taken as absolute; no ".." leaves the root.
std::string cli_host_path(std::string_view switch_path);
/// The reverse; a path outside the root comes back unchanged.
std::string cli_switch_path(std::string_view host_path);
/// An absolute path without ".", ".." and repeated or final slashes.
std::string cli_normal_path(std::string_view path);

/// The owner of the root, as whom the switch's services run.
uid_t cli_service_uid();
/// True for the root's owner and for the superuser.
bool cli_is_service_user(uid_t uid);

/// The host's directory that holds the bin/, lib/ and share/qel/ of the running libraries.
const std::string& cli_install_dir();
/// The host's path of a module such as "libdemo.so": the root's if it has one, else the installed.
std::string cli_module_path(std::string_view file_name);
