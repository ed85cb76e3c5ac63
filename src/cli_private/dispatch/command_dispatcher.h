// The object that takes a session's lines from text to effect.
#pragma once

#include "cli_private/common/db_recorder.h"
#include "cli_private/dispatch/cli_mode_stack.h"
#include "platform/values/string.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class msg_c;
class simple_lexer_c;

/// Told of a line that does not parse, with the dispatcher's error context.
using acfg_callback_t = void (*)(void* context, string_c message, int* status, string_c line);

/// What a session's prompt is made from. A null text counts as empty.
struct prompt_request_t {
    /// With backslash escapes; null for the standard prompt.
    const char* prompt_template = nullptr;
    int privilege = 15;
    const char* user = nullptr;
    unsigned command_number = 0;
    const char* tty = nullptr;
    const char* version = nullptr;
    const char* route_context = nullptr;
    const char* host_name = nullptr;
};

/// Parses a line in the modes of its stack, checks it, executes or records it, and moves the stack.
/// The process-wide switches are shared by all dispatchers, which belong to one thread. A line may
/// run further lines: each gets pipes, redirection and accounting of its own.
class command_dispatcher_c {
public:
    /// `matcher` sends the commands, `recorder` keeps the configuration commands. Unless the
    /// dispatcher is interactive, its error messages go to the debug history.
    command_dispatcher_c(match_c& matcher, db_recorder_c& recorder, unsigned interactive);
    virtual ~command_dispatcher_c();
    command_dispatcher_c(const command_dispatcher_c&) = delete;
    command_dispatcher_c& operator=(const command_dispatcher_c&) = delete;

    /// Binds the dispatcher to the server state; until then it refuses every line. 1 on success.
    int init(clis_c* server);
    /// Chooses whose interface information the mode stack uses: the server's or its own.
    void build_clis_iib_cache();
    void build_local_iib_cache();

    // Lines.

    /// Runs one line and returns its result code. `filter` takes its output and may be null.
    virtual int handle_command(const char* line, filter_c* filter = nullptr,
                               fixed_string_c* out = nullptr);
    /// Runs a file of the switch from configuration mode on; 1 when every line was accepted. The
    /// lines that are not applied are named as lines of `shown_as`, or else of `path`. A file that
    /// keeps a configuration, or one `of_configuration` (a difference to it), shows its lines only
    /// to whom may see the configuration.
    int dispatch_file(const char* path, const char* source_name, clis_c* server,
                      const char* shown_as = nullptr, bool of_configuration = false);

    /// Collects a parsed line of a virtual section, and runs all that were collected when the line
    /// ends the section.
    int virtual_mode_handle_command(parse_context_c& context, filter_c* filter,
                                    command_token_data_c& command, const char* line,
                                    const char* fq);

    // Parsing.

    /// 0 for a blank line, a comment, or a command (see get_found_command); else prints the error.
    int parse_command(parse_context_c& context, const char* line);
    /// The command of a line, or null. Its pipes become the filter command list. Prints no error.
    command_token_data_c* get_command(parse_context_c& context, const char* line);
    /// Looks for the text in the current mode, then in those around it, then in "/global".
    command_token_data_c* fetch_command(parse_context_c& context, const char* start,
                                        const char* end);

    // Execution. A reason is one of those that component messages carry.

    /// Confirms a parsed command and carries it out by its handler kind.
    virtual int send_command(parse_context_c& context, const char* line,
                             command_token_data_c& command, int reason, filter_c* filter);
    /// The same, but a component's configuration command goes to the server's proxy service, which
    /// also records it; unless set_proxying switched that off.
    int proxy_command(parse_context_c& context, const char* line, command_token_data_c& command,
                      int reason, filter_c* filter);
    virtual void build_dispatch_msg(parse_context_c& context, command_token_data_c& command,
                                    msg_c& msg, const char* fq_parent, const char* fq_command,
                                    const char* line);
    /// Keeps a line of a cached mode, with the current comment, until the mode is left.
    virtual void add_cache_commands(const char* command, const char* comment);
    virtual void send_cached();
    /// Replaces `full_name` by that of the instance, at or after `*index` (may be null), which is
    /// to get the command; by "" when there is none.
    virtual std::string& lookup_full_name(std::string& full_name, command_token_data_c& command,
                                          int* index);
    /// 1 to go ahead, 0 when the component is not ready in time.
    int wait_for_component(std::string& full_name, command_token_data_c& command);
    /// Sends a copy of an executed command to every live instance of its notifiees.
    void send_notifiees(parse_context_c& context, const char* line, command_token_data_c& command,
                        filter_c* filter);
    /// Runs a handler function of a shared library.
    int send_legacy_command(tlv_ptrs_c& args, parse_context_c& context, const char* line,
                            command_token_data_c& command);
    /// Hands a command to a profile service and returns its answer, or a transport status.
    /// `*status` gets the further status of the reply.
    int redirect_to_sap(const char* fq_command, unsigned timeout, int* status, int config_profile,
                        int maintenance_profile);
    /// Hands a command to the line-card service, which supports none.
    int redirect_to_pelk(const char* fq_command, unsigned timeout, int* status);

    // Modes.

    mode_stack_c& get_mode_stack() { return m_mode_stack; }
    const char* get_mode_name() const { return m_mode_stack.get_mode_name(); }
    const char* get_mode_fq_cmd() const { return m_mode_stack.get_fq(); }
    void set_config_mode() { m_mode_stack.set_config_mode(); }
    /// Sends what the current mode has cached, then returns to `mode`; 1 when it got there.
    int pop_to(const char* mode);
    /// Returns to the mode in which a command was found, unless the command runs from anywhere.
    int auto_mode_change(const char* found_mode, bool has_target);
    /// Applies the mode change that an executed command implies.
    mode_change_t switch_mode(const char* fq_command, command_token_data_c& command,
                              tlv_ptrs_c& args);
    /// Enters `target_mode`, unless that is empty or the command is a "no" form.
    mode_change_t chmode(const char* fq, const char* target_mode, tlv_ptrs_c& args,
                         command_token_data_c* command);
    mode_change_t handle_entry_exit_mode(const char* mode, const char* fq, tlv_ptrs_c* args,
                                         command_token_data_c* command);
    /// Builds the prompt; the text is valid until the next call.
    const char* get_prompt(const prompt_request_t& request);

    // Error messages.

    void error_print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Names a line of a file that is not applied, and drops the comment that was meant for it.
    void report_not_applied(const char* file, int line_number, std::string_view line);
    /// Prints the parse error of a context, with a caret.
    void print_error(parse_context_c& context, const char* line);
    /// Explains a failed command, unless its code says that this was done.
    void output_error(const char* component, const char* line, int code);

    // Settings.

    clis_c* get_clis() const { return m_clis; }
    wrq_lock_t_* get_lock() const { return m_lock; }
    match_c& get_matcher() const { return m_matcher; }
    db_recorder_c& get_recorder() const { return m_recorder; }
    /// Seconds; returns the previous time-out.
    int set_timeout(int seconds);
    /// Whether lines are typed at a terminal, behind the prompt.
    unsigned get_typed_input() const { return m_typed_input; }
    void set_typed_input(unsigned typed) { m_typed_input = typed; }
    void set_component_wait(bool wait) { m_component_wait = wait; }
    /// Off for a dispatcher whose commands must not reach the running configuration.
    void set_proxying(bool on) { m_proxying = on; }
    /// Keeps the replies of a command's instances in a queue of its own until the command ends.
    void set_collected_send(bool on) { m_collected_send = on; }
    /// While set, the prompt is "> ". The next line clears it.
    void set_mode_hold(bool hold) { m_mode_hold = hold; }
    void set_source_name(const char* name) { m_source_name = name; }
    const std::string& get_source_name() const { return m_source_name; }
    void set_privilege(int level) { m_privilege = level; }
    int get_privilege() const { return m_privilege; }
    /// Off: no host name is looked up, whatever the server's setting.
    void set_name_resolution(bool on) { m_resolves_names = on; }
    void set_root(bool root) { m_root = root; }
    /// The callback is used only while the context is set too.
    void set_acfg_callback(acfg_callback_t callback) { m_acfg_callback = callback; }
    acfg_callback_t get_acfg_callback() const { return m_acfg_callback; }
    void set_error_context(void* context) { m_error_context = context; }
    void* get_error_context() const { return m_error_context; }
    /// Fields that every message to a component carries.
    tlv_ptrs_c& get_msg_xtra() { return m_msg_xtra; }

    // The latest line.

    command_token_data_c* get_found_command() const { return m_found_command; }
    /// Whether the command or one of its pipes was given a password or a hidden argument.
    bool found_secret() const { return m_found_secret; }
    string_array_c& get_filter_cmd_list() { return m_filter_commands; }
    /// What a component said about its failure, when the line had no filter to print it.
    const std::string& get_error_text() const { return m_error_text; }
    /// The "!!" lines that wait for the next recorded command.
    std::string& get_comment() { return m_comment; }
    /// Whether the line goes on in the next one.
    bool has_pending_text() const { return !m_pending.empty(); }
    void clear_pending_text() { m_pending.clear(); }
    const std::string& get_pending_text() const { return m_pending; }
    /// Runs a line of a file, whose reader has said whether it goes on in the next one. A line
    /// that does not keeps a backslash at its end as part of it.
    int handle_file_line(const char* line, bool goes_on);
    /// Whether the line being run ends where it ends, a backslash at its end being part of it.
    bool line_ends() const { return m_line_ends; }
    /// Sets that for the lines to come; gives what it was.
    bool set_line_ends(bool ends) { return std::exchange(m_line_ends, ends); }

private:
    friend class dispatcher_replay_c;
    friend class line_handler_c;
    friend class line_scope_c;
    friend class component_sender_c;
    friend class local_handler_c;

    // Parsing.
    void prepare_context(parse_context_c& context) const;
    command_token_data_c* parse_afresh(parse_context_c& context, const char* text);
    command_token_data_c* parse_no_form(parse_context_c& context, const char* text);
    bool parse_output_segments(parse_context_c& context, simple_lexer_c& lexer);
    bool take_output_segment(parse_context_c& segment, command_token_data_c& command,
                             const std::string& text, const tlv_ptrs_c& piped_args);
    command_token_data_c* fetch_in_enclosing_modes(parse_context_c& context, const char* start,
                                                   const char* end, bool confined);
    int report_parse_error(parse_context_c& context, const char* text);
    void print_caret(const char* line, const char* position, const char* text);
    void report_file_error(int line_number, const char* line);

    // Execution.
    int end_virtual_section(filter_c* filter, const char* return_to);
    bool confirm(parse_context_c& context, command_token_data_c& command);
    static void announce(const command_token_data_c& command);
    bool await_first_instance(std::string& full_name, command_token_data_c& command);
    int run_script(parse_context_c& context, command_token_data_c& command);
    int send_to_proxy(parse_context_c& context, const char* line, command_token_data_c& command,
                      int reason, filter_c* filter, const std::string& full_name);
    void report_failure(const std::string& component, const tlv_ptrs_c& args, int result,
                        const msg_c& reply, filter_c* filter);
    void follow_reply(parse_context_c& context, const char* line, command_token_data_c& command,
                      const msg_c& reply, std::string& fq);
    void keep_mode_data(const msg_c& reply, const command_token_data_c& command);
    void restore_filter_commands(filter_c* filter);
    mode_change_t reenter_mode(command_token_data_c& command, tlv_ptrs_c& args);
    mode_change_t switch_mode_for_line(const char* line, const char* fq,
                                       command_token_data_c& command, tlv_ptrs_c& args);
    /// The file being run holds a configuration that the user may not see: its lines are neither
    /// echoed nor quoted in its errors. Asked only when a line would be shown.
    bool hides_file_lines();
    const char* real_prompt() const;

    mode_stack_c m_mode_stack;
    clis_c* m_clis = nullptr;
    match_c& m_matcher;
    db_recorder_c& m_recorder;
    std::unique_ptr<iib_cache_c> m_local_iib_cache;
    wrq_lock_t_* m_lock = nullptr;

    bool m_interactive;
    /// The file being run keeps a configuration, or is a difference to one.
    bool m_file_of_configuration = false;
    /// Whether the user may not see it, once that has been asked.
    std::optional<bool> m_hides_file_lines;
    unsigned m_typed_input = 0;
    bool m_component_wait = false;
    bool m_proxying = true;
    bool m_collected_send = false;
    bool m_mode_hold = false;
    bool m_root = false;
    bool m_resolves_names = true;
    int m_privilege = 15;
    int m_timeout = 0;
    std::string m_source_name;
    tlv_ptrs_c m_msg_xtra;
    void* m_error_context = nullptr;
    acfg_callback_t m_acfg_callback = nullptr;

    std::string m_pending;
    /// Set while a line is run whose end is known to be its end, backslash or not.
    bool m_line_ends = false;
    std::string m_comment;
    /// The comment that the VLAN batch holds for its next line while it runs.
    std::string m_batch_comment;
    std::string m_prompt;
    std::string m_error_text;
    /// The pending text and the line, when they had to be joined; a parse points into it.
    std::string m_joined_text;
    string_array_c m_filter_commands;
    command_token_data_c* m_found_command = nullptr;
    bool m_found_secret = false;
    /// The command that the user has agreed to already, for the length of its line.
    const command_token_data_c* m_confirmed_command = nullptr;
    /// What follows a ";" on the line, kept safe from the lines that this one runs.
    const char* m_next_command = nullptr;
    /// Whether the command was found outside configuration mode.
    bool m_exec_mode = false;
    /// 1 when the expanded line holds a password in clear.
    unsigned m_record_flags = 0;
};
