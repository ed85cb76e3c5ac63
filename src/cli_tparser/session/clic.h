// The client session: one to a shell process, used only by its main thread.
#pragma once

#include "cli_private/modes/cli_mode_tree.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/tokens/ranges/cli_if_range.h"
#include "cli_tparser/output/filters.h"
#include "cli_tparser/process/program_arguments.h"
#include "cli_tparser/session/clic_dispatcher.h"
#include "cli_tparser/session/file_monitor.h"
#include "cli_tparser/session/idle_timer.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/values/result_codes.h"

#include <csignal>
#include <optional>

#include <termios.h>

class help_label_ptrs_c;
class nv_db_c;
struct _cli_data_t;
struct range_line_t;

/// The name under which the client is a component.
constexpr char CLIC_COMPONENT[] = "clic";
constexpr char CLIC_CONFIG_DIR[] = "/bootflash/routing-sw/config";

struct clic_user_t {
    std::string name;
    bool is_root = false;
    int privilege = 1;
    /// The shell has authenticated the user itself. Otherwise start-up, each line and the idle
    /// time-out go through the system manager.
    bool aaa_authenticated = true;
    int accounting_id = 0; ///< of the system manager's record of the session
};

struct clic_terminal_t {
    std::string name;
    int length = 24; ///< 0: no paging
    int width = 80;
    int history_size = 256;
    termios saved_attributes = {};   ///< as setup_tty found them
    termios session_attributes = {}; ///< as it set them
};

/// What the user has chosen for this session.
struct clic_settings_t {
    std::optional<std::string> prompt; ///< a template; none for the standard prompt
    bool domain_lookup = true;
    std::string host_name;
    std::string device_context;
};

/// Terminal lines are numbered from the console, over the auxiliary line, to the vty lines.
constexpr int CLIC_CONSOLE_LINE = 0;
constexpr int CLIC_FIRST_VTY = 2;

/// A submode entered inside an interface range.
struct clic_range_mode_c {
    std::string mode_name;
    std::string command_line;
    tlv_ptrs_c args;
};

/// The interfaces or terminal lines that are being configured together.
struct clic_range_t {
    /// Gets every command while the session is in the range.
    int (clic_c::*handler)(const char* command, fixed_string_c* out) = nullptr;
    if_range_ptrs_c interfaces;
    std::vector<clic_range_mode_c> submodes; ///< the innermost last
    bool is_vty = false;
    int first_line = 0;
    int last_line = 0;
    std::string comments; ///< the "!!" lines that wait for the next command
    std::string path;     ///< the fq of the command that entered the range mode

    const char* mode_name() const { return is_vty ? mode_path::vty_range : mode_path::if_range; }
    void leave()
    {
        interfaces.clear();
        submodes.clear();
        is_vty = false;
        comments.clear();
    }
};

class clic_c {
public:
    clic_c();
    ~clic_c();
    clic_c(const clic_c&) = delete;
    clic_c& operator=(const clic_c&) = delete;

    // Start-up, in this order.

    /// Ends the process when its user has no name.
    void setup_user();
    /// Builds the dispatchers and the session's identity; 1 on success. `program_directory` is the
    /// host's path of the helper programs, with a final slash.
    int init_base(const char* program_directory);
    /// Attaches the session to the server state and registers the built-in commands. Ends the
    /// process without a server state that it can read.
    void init_ui();
    bool is_initialised() const { return m_initialised; }

    // For the shell.

    void setup_aaa() { user.aaa_authenticated = true; }
    /// Gives the terminal the session's attributes; without one, switches paging off.
    void setup_tty();
    void setup_winch();
    /// Switches to the session's attributes with Ctrl-D as end of file, and back.
    void set_cooked(bool on);
    /// What is due while no line comes: restarts the idle timer and returns to exec mode.
    void run();

    // Lines. The results are result codes.

    /// One typed line; null stands for the end of input. CLI_END_SESSION when the line ended the
    /// session, whatever its commands gave: that is then `ending_result()`.
    int exec_line(const char* line);
    int ending_result() const { return m_ending_result; }
    /// Runs a line or, with `expand_aliases`, the commands that it stands for, up to a failure.
    int handle_command(const char* line, bool expand_aliases);
    int handle_command_internal(const char* command, filter_c* filter, fixed_string_c* out);
    int handle_range_command(const char* command, fixed_string_c* out);
    /// Whether the line is a whole command of the current mode or of one above it.
    bool validate_command(const char* line);
    /// Runs a file of the switch from configuration mode on, apart from the session's own modes.
    /// 1 when every line was accepted. The lines that are not applied are named as lines of
    /// `shown_as`, or else of `path`. A file that keeps a configuration, or one `of_configuration`
    /// (a difference to it), shows its lines only to whom may see the configuration.
    int dispatch_file(const char* path, const char* shown_as = nullptr,
                      bool of_configuration = false);
    /// Gives a context the session's privilege, the server's lists and its name resolution.
    void init_context(parse_context_c& context) const;
    bool in_range_mode() const { return range.interfaces.count() > 0 || range.is_vty; }
    /// Drops the beginning of a command that was to continue on the next line.
    void clear_pending_command() { m_pending_command.clear(); }
    /// Whether the next line goes on with a command that a line before began.
    bool continues_command() const
    {
        return !m_pending_command.empty() || (m_dispatcher && m_dispatcher->has_pending_text());
    }

    // The range modes. A command of the range gives CLI_OK and a summary that counts the members
    // which refused it; a configuration command from outside ends the range.

    int handle_if_range_command(const char* command, fixed_string_c* out);
    int handle_vty_range_command(const char* command, fixed_string_c* out);
    /// Runs a command in each member's mode, below the range's submodes, and adds to the counters.
    /// The mode stack stays where the last member left it.
    void dispatch_if_range(const if_range_t& members, const char* command, int& errors,
                           int& dispatched);
    /// Runs "no interface" for each member, adds to the counters and prints them.
    void delete_if_range(const if_range_t& members, int& errors, int& dispatched);
    /// 1 when the interface's mode has the command or, within submodes, that of the outermost.
    int valid_command_for_iod(const char* command, im_iod_t iod);
    /// Null when memory ran out. The record is valid until the list next changes.
    clic_range_mode_c* add_new_range_mode(const char* mode_name, const char* command,
                                          const tlv_ptrs_c& args);
    /// Forgets the submodes above `target`.
    void pop_range_mode_stack(const mode_c* target);
    /// Enters all the submodes again, from the range mode whose fq is `path`.
    void push_range_mode_stack(std::string path);

    // The server and the dispatchers.

    /// Null before init_ui.
    clis_c* server() const { return m_server; }
    wrq_lock_t_* server_lock() const { return m_lock; }
    int parse_tree_ready() const;
    bool has_dispatcher() const { return m_dispatcher != nullptr; }
    /// The send dispatcher, or while a file is edited the edit dispatcher.
    clic_command_dispatcher_c& dispatcher() const { return *m_dispatcher; }
    clic_command_dispatcher_c& send_dispatcher() const { return *m_send_dispatcher; }
    clic_command_dispatcher_c& edit_dispatcher() const { return *m_edit_dispatcher; }
    void use_send_dispatcher() { m_dispatcher = m_send_dispatcher.get(); }

    /// Fields that every command of the session carries. A null name or value changes nothing.
    void add_msg_xtra_string(const char* name, const char* value);
    void set_msg_xtra_string(const char* name, const char* value);
    void set_msg_xtra_int(const char* name, int value);
    const std::string& route_context() const { return m_route_context; }
    void set_route_context_id(const char* vrf);
    void init_route_context() { set_route_context_id("default"); }

    // Modes and the prompt.

    const char* get_mode_name() const;
    /// 1 in the configuration modes, else 0.
    int get_history_id() const;
    bool is_cached_mode() const;
    void pop_to_exec();
    /// Returns the prompt.
    const char* switch_to_exec_mode();
    /// Valid until the next call.
    const char* get_prompt();

    // Help.

    /// Collects the candidates for the last word of a line; `kind` is '?' or a tab. When an alias
    /// stood for the line, `*expanded`, if asked for, gets its expansion, from malloc.
    void get_command_complete(const char* line, help_label_ptrs_c& labels, char** expanded,
                              char kind);
    /// Writes every command of the current mode that begins with `prefix`.
    void force_auto_complete(const char* prefix, FILE* out);

    // Editing a configuration file. Paths are the switch's; an int result is 1 on success.

    /// Loads a file into a new database and makes the edit dispatcher current. `name` is the
    /// configuration file whose pending changes make the database count as changed.
    int load_config_file(const std::string& path, const char* name);
    /// The same for a file of CLIC_CONFIG_DIR.
    int load_config_file(const char* name);
    /// Writes the database, if it has changed, to `path` or (null) to the edited file. After a
    /// failure the file is as it was.
    int save_nv_db(const char* path = nullptr);
    void exit_file();
    bool is_file_config() const { return m_dispatcher && m_dispatcher == m_edit_dispatcher.get(); }
    static bool is_file_changed(const char* name);
    /// Null while no file is edited.
    nv_db_c* edited_db() const { return m_edited_db.get(); }

    /// The configuration of the cached mode that the session is in; null until it is fetched.
    nv_db_c* cache_db() const { return m_cache_db.get(); }
    void populate_cache_db(clic_command_dispatcher_c* dispatcher);
    void drop_cache_db();
    /// Drops both databases unsaved; they refer to the parse trees.
    void release_databases();

    // Programs; see process/spawn.h for the statuses. A program of the program directory is
    // preferred to one on PATH. Texts are split and rewritten by clic_parse_args, so a typed value
    // belongs in an argument vector, never in a text.

    /// 1, and the program directory in `out`, when it has the text's first word; else 0 and "".
    int get_command_fullpath(fixed_string_c& out, std::string_view text) const;
    /// What to execute for a bare name or for the switch's path of one of its programs.
    std::string program_path(const std::string& program) const;
    int invoke(std::string_view text) const;
    /// Runs the words as they are. The program also inherits the descriptor `inherited`.
    int invoke_argv(clic_argv_t argv, int inherited = -1) const;
    /// The same for a program that does part of the command, a transfer say: it ends with the
    /// session, whatever ends that, and Ctrl-C ends it.
    int invoke_tied(clic_argv_t argv, int inherited = -1) const;
    pid_t invoke_in_background(std::string_view text) const;
    /// Runs a command of the system's shell in the user's default directory.
    int invoke_with_shell(const std::string& text) const;
    /// Replaces the process by a program of the program directory; else CLI_ERROR.
    int exec(std::string_view text) const;
    /// Starts a pipeline, as far as it can. The descriptors, unless 0 and 1, pass to the call.
    void exec_cmd_list(const string_array_c& commands, clic_pids_t& pids, int input,
                       int output) const;
    /// The first status that is not 0.
    static int wait_cmd_list(const clic_pids_t& pids);
    /// Runs a pipeline, and empties the list.
    int invoke_cmd_list(string_array_c& commands, int input, int output) const;
    /// Runs a program in front of the line's filter commands and the pager.
    int invoke_with_filter(std::string_view text);

    // Interrupts and the end of the session.

    /// Safe in a signal handler.
    void note_interrupt() { m_interrupts = m_interrupts + 1; }
    /// Whether Ctrl-C was pressed since the line began.
    bool is_interrupted() const { return m_interrupts != 0; }
    void note_end_request() { ++m_end_requests; }
    int end_requests() const { return m_end_requests; }
    /// The current line is the session's last.
    void request_exit() { m_exit_requested = true; }
    bool is_exit_requested() const { return m_exit_requested; }
    /// Ends what the session runs in the background. Also done by the destructor.
    void stop_background_work();
    /// The destructor is to leave the system manager and the background work alone.
    void set_no_cleanup(bool on) { m_no_cleanup = on; }

    // Small services.

    bool is_console_root_login() const;
    const char* tty_basename() const;
    /// Takes the idle time-out from the system manager, if the session is in its hands.
    void update_idle_time();
    void print_tlv() const;
    /// Places for a shell that keeps a history or a log of its own; the editor and the dispatcher
    /// do both here.
    void add_history(const char* /*line*/) {}
    void log_configuration_exit(const char* /*user*/, const char* /*terminal*/) {}

    clic_user_t user;
    clic_terminal_t terminal;
    clic_settings_t settings;
    clic_range_t range;
    /// The path of the configuration file being edited; empty when there is none.
    std::string edited_file;
    /// Filters the output of commands, and holds the filter commands of the current line.
    pager_filter_c pager;
    idle_timer_c idle_timer;
    file_mon_ptrs_c monitors;
    /// The number that the next syntax in a listing of commands gets.
    int syntax_number = 0;
    /// For modes of the session's own; the commands are in the server's tree.
    mode_tree_c mode_tree;

private:
    int send_to_peer(const char* line, int local_result);
    bool wait_for_parse_tree();
    int run_command(const char* command);
    /// A configuration session, named or verified only, lasts until its shell is back in exec mode.
    void leave_finished_session();
    int handle_managed_command(const char* command, filter_c* filter, fixed_string_c* out);
    void follow_mode_stack();
    int look_up_in_range(range_line_t& line);
    int run_outside_range(const range_line_t& line, fixed_string_c* out);
    int enter_member_mode(const std::string& command);
    int run_for_member(const char* command);
    /// The pager for a member's command: none while the whole line goes through one.
    filter_c* member_output() { return m_members_share_pager ? nullptr : &pager; }
    friend class shared_pager_c;
    int return_to_range(const range_line_t& line, int errors, int dispatched, fixed_string_c* out);
    void remove_forbidden_candidates(const parse_context_c& context, const char* line,
                                     help_label_ptrs_c& labels) const;
    bool prepare_command(std::string_view text, clic_command_t& command) const;
    void attach_edited_db(std::unique_ptr<nv_db_c> db);

    clis_c* m_server = nullptr;
    wrq_lock_t_* m_lock = nullptr;
    std::unique_ptr<clic_command_dispatcher_c> m_send_dispatcher;
    std::unique_ptr<clic_command_dispatcher_c> m_edit_dispatcher;
    clic_command_dispatcher_c* m_dispatcher = nullptr;
    std::unique_ptr<nv_db_c> m_edited_db;
    std::unique_ptr<nv_db_c> m_cache_db;

    std::string m_program_directory;
    std::string m_route_context;
    std::string m_prompt;
    unsigned m_command_number = 1;
    bool m_command_handled = false;
    bool m_members_share_pager = false;
    std::optional<termios> m_uncooked_attributes;

    // In a range or in the system manager's hands: a command so far, and the last one's arguments.
    std::string m_pending_command;
    tlv_ptrs_c m_last_tlvs;

    volatile std::sig_atomic_t m_interrupts = 0;
    int m_end_requests = 0;
    bool m_exit_requested = false;
    int m_ending_result = 0;
    bool m_no_cleanup = false;
    bool m_initialised = false;
    pid_t m_pid = 0; ///< of the process that started the session; a forked child cleans nothing up
};

extern clic_c clic_g;

/// Prints each command's result by name.
extern int clic_debug_error_codes;
/// Print the command that each line was taken for, and its arguments.
extern int cli_debug_parse_g;
extern int cli_debug_parse_vb_g;

extern "C" {
/// Exchanges `*typed_input` with the current dispatcher's typed-input flag.
void swap_clic_g_interactive_mode(int* typed_input);

constexpr size_t DREFT_SYSERR_TEXT_SIZE = 80;
/// Describes a platform status in `buffer`, or without one in a buffer that the next call
/// overwrites.
char* dreft_syserr2str(int status, char* buffer);
}
