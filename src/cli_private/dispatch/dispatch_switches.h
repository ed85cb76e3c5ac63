// The process-wide switches that steer the dispatchers and that no lower layer reads. The shell and
// the built-in commands set them. All are 0 or empty at load unless noted.
#pragma once

#include <string>

/// In g_cli_generic_option: the local role check refuses without a message.
constexpr int QEL_OPTION_QUIET_ROLE_CHECK = 0x20;

/// Values of g_cli_execution_mode.
enum qel_exec_mode_ : int {
    QEL_EXEC_INTERACTIVE = 0,
    QEL_EXEC_BATCH = 1,       ///< lines come from a program
    QEL_EXEC_FILE_ECHOED = 2, ///< from a command file, and each is shown before it runs
    QEL_EXEC_FILE = 3,        ///< from a command file; shown with g_cli_debug_exec_verbose_mode
    QEL_EXEC_FILE_STARTUP = 4,
};

extern "C" {

// Who may do what.
extern int g_cli_perform_tacacs_authorization; ///< command authorization is set up
extern int g_cli_bypass_tacacs_authorization;  ///< neither authorize nor account
extern int g_cli_cmd_by_user;                  ///< the line is a user's: set authorization up
extern char g_cli_tacacs_terminal[40];         ///< "console" or "default"; set for each line
extern bool use_cli_roles;                     ///< the local roles decide this line; true at load
extern int g_cli_term_lock;                    ///< this session holds the configuration lock
extern bool g_remote_qel;                      ///< this is a remote fabric-access shell
extern int g_cli_obr_mode;                     ///< the event manager may block commands

// Where commands go.
extern int g_cli_config_batch_exec_bypass; ///< lines of the VLAN mode run at once
extern int g_cli_ignore_sp;                ///< none goes to the line-card service
extern int g_rollback_command;             ///< a rollback is being applied
extern int g_load_file_from_rollback;      ///< 1 while the rollback's file is read
extern int g_cli_default_intf_mode;        ///< 1 while interfaces return to their defaults
extern int g_cli_get_next;                 ///< 1 while a "getnext" command runs
/// Configuration mode opens a "get-config" document: 1 and 3 running, 2 startup.
extern int g_xmlin_get_config_mode;

// What is printed and logged.
extern int g_cli_print_timestamp;
extern int g_cli_debug_exec_verbose_mode;
extern int g_colorize;
extern int g_cli_do_logging; ///< leaving configuration mode goes to the syslog
/// The status character of the running line in the session's trace ring, or null.
extern char* g_cli_history_status;
/// What stands behind the prompt, "" for a line that nobody typed; null: the line being parsed.
extern const char* g_cli_screen_line;
/// The prompt stands in front of the line on the screen; not when the shell's output goes
/// elsewhere.
extern bool g_cli_prompt_on_screen;

// While a file is loaded without being executed: "switchport mode" implies "switchport".
extern bool g_try_switchport;
extern bool g_is_l2_interface;
extern bool g_encountered_interface_ethernet;

} // extern "C"

/// The names of the profiles that are being edited.
extern std::string g_config_profile_name;
extern std::string g_maintenance_profile_name;
/// In verify-only mode, the user for whom lines are authorized; empty for the session's own.
extern std::string g_cli_verify_mode_username;
