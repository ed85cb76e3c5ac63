// Which handlers print a configuration: the running, start-up or candidate one, a saved one or a
// difference of them. What they print holds the switch's secrets, so whoever may not run
// "show running-config" may run none of them, whatever words lead to it.
//
// A built-in of the shell is marked so in its entry of its table, which notes it here as the
// library is loaded. A handler of the server is declared below, and its table names it from here:
// a shell that builds a tree of its own compiles the server's definitions without the server. The
// compiler of the definitions copies the mark into each command whose handler it is, so that every
// process that reads the command knows it.
#pragma once

#include <string_view>

/// The server's handlers that print a configuration.
namespace server_printer {
inline constexpr char show_running_config[] = "clis_show_running_config";
inline constexpr char show_startup_config[] = "clis_show_startup_config";
} // namespace server_printer

/// Notes that the handler of that name prints a configuration. Called before the definitions are
/// compiled, from the initialization of a handler table.
void cli_note_configuration_printer(std::string_view handler);

/// Whether the handler of that name is the server's, or has been noted.
bool cli_is_configuration_printer(std::string_view handler);
