// One line on its way through a dispatcher. Only the dispatcher uses this.
#pragma once

#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/line_scope.h"
#include "cli_private/grammar/parse_context.h"

#include <optional>

/// The number of blanks in a text.
int count_spaces(const char* text);

/// 1 when the filter's pipes ask for XML and the command gives none.
int filter_out_pipe_xml_cmd(filter_c* filter, const command_token_data_c& command);

class line_handler_c {
public:
    line_handler_c(command_dispatcher_c& dispatcher, const char* line, filter_c* filter);

    int run();

private:
    /// A stage ends the line by giving its result.
    using outcome_t = std::optional<int>;
    using stage_t = outcome_t (line_handler_c::*)();
    static constexpr std::nullopt_t go_on = std::nullopt;

    outcome_t run_stages(std::initializer_list<stage_t> stages);

    // From text to a command (line_preparation.cpp).
    void echo_from_file() const;
    outcome_t prepare();
    outcome_t parse();
    void report_to_callback(int result) const;
    int keep_or_drop(int result);
    outcome_t take_comment();
    outcome_t refuse_unsupported();
    outcome_t attach_filter();
    outcome_t enter_found_mode();
    outcome_t expand();
    outcome_t erase_from_history();
    int record();
    void note_layer_change(int layer);

    // Whether, and where, it runs (line_checks.cpp).
    outcome_t skip_other_target();
    outcome_t identify_terminal();
    outcome_t authorize();
    outcome_t add_to_xml_document();
    outcome_t verify_only();
    int verify_roles();
    outcome_t check_xml_output();
    outcome_t select_config_in_xml();
    outcome_t store_in_config_profile();
    outcome_t store_in_maintenance_profile();
    outcome_t echo_command();
    outcome_t check_roles();
    outcome_t check_config_lock();
    outcome_t check_supervisor();
    outcome_t check_bootstrap();
    outcome_t print_time_stamp();
    outcome_t collect_if_virtual();
    outcome_t check_remote_shell();

    // Running it, and what follows (line_execution.cpp).
    outcome_t choose_road();
    outcome_t check_policy();
    outcome_t dispatch_negations();
    outcome_t cache();
    outcome_t execute();
    void take_service_answer(int status, int reason);
    int finish();
    void note_interface_outcome() const;
    int account() const;
    void save_debug_command() const;

    /// Null when the user's roles permit the command, else why not.
    const char* role_refusal() const;
    bool confirm();
    bool remove_pipe(const char* word);
    int ask_profile_service();
    int account_as(int result, int line_result);
    mode_change_t apply_mode_change();

    command_dispatcher_c& m_dispatcher;
    mode_stack_c& m_stack;
    const char* const m_line;
    filter_c* const m_filter;
    line_scope_c m_scope;
    parse_context_c m_context;
    const bool m_began_in_exec;

    /// What is parsed: the line, or a command that it implies.
    const char* m_text;
    command_token_data_c* m_command = nullptr;
    std::string m_expanded;
    std::string m_fq;

    /// Set for the length of a line that ends in the "xmlin" pipe.
    std::optional<scoped_value_c<int>> m_verify_for_xml;
    int m_xml_input_status = 0;

    static constexpr int no_service_reply = 8;
    int m_service_status = no_service_reply;
    bool m_for_port_profile = false;
    bool m_for_line_card = false;
    /// A service took the command, rather than its component.
    bool m_redirected = false;
    int m_result = 0;
};
