// What a shell program calls, all on its main thread: start a session, run lines, ask for help and
// the prompt, and end. See programs/qel.
#pragma once

#include "cli_private/common/config_lines.h"
#include "cli_private/common/session_seam.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_tparser/help/help.h"
#include "cli_tparser/shell_api/capture.h"
#include "platform/runtime/cmd_frontend.h"

#include <string>

#include <pthread.h>
#include <semaphore.h>

struct interface_table_entry_;
struct param_info_cpp_;

extern "C" {

/// Whether start-up has finished, and on which thread.
extern int clic_rl_initialized_g;
extern pthread_t clic_main_thread_g;
/// Posted when the server says that the initial configuration is complete.
extern sem_t clic_initialization_done;
/// Set, for good, when it has said so.
extern int clic_initialization_complete;
/// How often a write met a pipe whose reader had gone.
extern volatile int g_cli_sigpipe_counter;

/// Starts a supervisor's session on a bound transport handle. Negative on failure; without the CLI
/// server or the shell daemon it ends the process, unless a forced mode is on.
int qel_tamber_init(int handle, cmd_output_format_t format, const char* user,
                    const char* session_id, const char* terminal);
/// The same on a line card, which has neither of the two; after clic_setup_parsetree_lc.
int qel_tamber_init_lc(int handle, cmd_output_format_t format, const char* user,
                       const char* session_id, const char* terminal);
/// The parts of both. Each returns 0 or -1.
int qel_tamber_init_parser(const char* user, const char* session_id, const char* terminal,
                           cmd_output_format_t format);
int init_tamber_parser(cmd_output_format_t format);
/// Reads which commands AAA must authorize; non-zero, after a message, when it cannot.
int init_aaa_authorization();

/// Detaches the parse trees; the session is over.
/// 0, after a message, when the file being edited could not be saved; else 1.
int clic_cleanup();
/// Before the system goes down: the end of its services is no longer to be reported.
void clic_pt_unnotify();

// qel_tamber_exec_cmd, qel_tamber_get_prompt and the host name are in common/session_seam.h. The
// result of a line is a result code: CLI_END_SESSION when the shell is to end.

/// Runs a line of a file as typed, whose reader has said whether it goes on in the next one
/// (`config_lines_c`). A line that does not keeps a backslash at its end as part of it.
int qel_tamber_exec_file_line(const char* line, bool goes_on);

/// Refuses line `number` of what `source` names, which is not to run (it holds a NUL byte, up to
/// which `line` is given, or goes with a refused line), naming it by its first word: what it
/// continues is dropped. CLI_ERROR.
int qel_tamber_refuse_line(const char* source, int number, const char* line);

/// After a line whose result was CLI_END_SESSION: what its commands gave, CLI_OK or a failure.
int qel_tamber_ending_result();

/// Forgets an interrupt, and the beginning of a command that was to continue on the next line.
void qel_tamber_cancel_input();
const char* qel_get_current_mode();
/// The editor's action for Ctrl-Z: back to exec mode. Returns 0.
int control_z(int count, int key);
void cli_sigpipe_signal_handler(int signal);
void clic_sigint_handler(int signal);

/// For a shell on a terminal: gives it the session's attributes, and its own back.
void qel_tamber_open_terminal();
void qel_tamber_close_terminal();
/// Before each read: selects the mode's history and restarts the idle timer (seconds; 0: none).
void qel_tamber_prepare_input(unsigned idle_timeout);
/// During a read: another time-out for the time that has been idle so far.
void qel_tamber_set_idle_timeout(unsigned seconds);
/// Takes the terminal's size from the editor. A size that the user has set holds until the window
/// changes.
void qel_tamber_follow_window();

void qel_tamber_init_session_info(const param_info_cpp_* block);
void qel_tamber_set_session_info(const char* terminal, const char* session_id);
void qel_tamber_set_user_name(const char* user);
void qel_tamber_set_user_info(const char* user, int is_admin, int permissions);
/// `directory` is the switch's path.
void qel_tamber_set_working_dir(const char* scheme, const char* directory, int scheme_mask);
void qel_tamber_set_execution_filter(int mode);
void qel_tamber_set_debug_info(int flag, int filter);
/// `editor` may be null. Returns whether the mode is one without a user at the keys.
int qel_tamber_set_execution_mode(qel_exec_mode_ mode, GetLine* editor);
void qel_tamber_set_interface_table(interface_table_entry_* table, int count);
void tirel_set_static_interface_table_lc();

/// Tells the subscribers which interfaces could and could not be returned to their defaults.
/// Returns 0.
int process_intf_cfg_wipeout_response(int handle);
}

/// The host's directory of a program, with a final slash: the first on PATH that has it, or else
/// the switch's program directory.
std::string clic_find_in_path(const char* program);
/// Raises the limits that are too low for a session; says so when it cannot.
void clic_init_check_rlimit();
