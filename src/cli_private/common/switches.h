#pragma once

// Process-wide switches that one layer sets and a lower one reads. All are 0 at load unless noted.

#include <cstddef>

/// The longest command line, with its terminator.
constexpr size_t CLI_MAX_LINE = 4098;

extern "C" {

// What kind of process this is.
extern bool g_cli_context_server; ///< the CLI server
extern int g_cli_sup_state;       ///< the supervisor's state; 1 at load: active
extern int g_cli_execution_mode;  ///< non-zero while lines come from a script, not a user
extern int g_cli_redirect_mode;   ///< 1 while the shell captures a line's output

// What the session does with a line.
extern int g_cli_verify_mode;          ///< only verify it
extern int g_config_profile_mode;      ///< put it in a configuration profile
extern int g_maintenance_profile_mode; ///< put it in a maintenance profile
extern int g_maintenance_mode;         ///< the switch is under maintenance
extern int g_xmlin_mode;               ///< turn it into an XML input document
extern int g_show_config_in_xml;       ///< configuration is shown as XML
extern char* g_send_to_yelt;           ///< send it to the peer of this name (from malloc)
extern int g_yelt_server_disconnect;   ///< that peer has ended the session

// The line in hand.
extern char g_cli_user_input[CLI_MAX_LINE]; ///< as typed, before aliases and variables
extern int g_is_parameterized_cmd;          ///< it holds a "$" parameter
extern int g_cli_cmd_completion_space;      ///< a blank follows its completion

extern int g_cli_debug_tarn_commands; ///< match device-context tokens on any platform

} // extern "C"
