#pragma once

// Where the saved configurations are. Number 0 is the start-up configuration, and each save moves
// the others one number up. Paths are the switch's.

#include <string>

#include <sys/types.h>

constexpr char CLI_STARTUP_CONFIG[] = "/bootflash/routing-sw/pconfig.0";
/// The start-up configuration in the form the server took it, where that is not its own: ranges
/// as their members, passwords as they are stored. It is exactly as old as the start-up
/// configuration it was made from.
constexpr char CLI_STARTUP_AS_LOADED[] = "/bootflash/routing-sw/pconfig.loaded";
constexpr unsigned CLI_SAVED_CONFIG_COUNT = 10;
/// A configuration holds secrets: its owner alone may read it. The services show it to those whose
/// role may see it.
constexpr mode_t CLI_SAVED_CONFIG_MODE = 0600;

/// Empty for a number that is not below CLI_SAVED_CONFIG_COUNT.
inline std::string cli_saved_config_path(unsigned number)
{
    constexpr unsigned on_bootflash = 4;
    if (number >= CLI_SAVED_CONFIG_COUNT)
        return {};
    return std::string(number < on_bootflash ? "" : "/disk") + "/bootflash/routing-sw/pconfig." +
           std::to_string(number);
}

/// Whether a file of the host is kept among the switch's configurations (saved, start-up, candidate
/// or another of the configuration directory), by whatever name it is reached.
bool cli_is_kept_configuration(const std::string& host_path);

/// Takes from each kept configuration of this process's user the rights beyond
/// CLI_SAVED_CONFIG_MODE that an earlier layout gave, or a user.
void cli_narrow_kept_configurations();

/// Where the start-up configuration is in the form the server took it when it started; the
/// start-up configuration itself when that is its form, or when it has changed since. A form that
/// no longer counts is removed, where this process may.
const char* cli_startup_config_as_loaded();

/// The rights of a copy of the saved configuration at `host_path`: none that the file itself does
/// not give, and none beyond CLI_SAVED_CONFIG_MODE; only its owner's when it cannot be examined.
mode_t cli_saved_config_copy_mode(const std::string& host_path);
