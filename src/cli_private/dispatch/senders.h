// The roads of a confirmed command. Only the dispatcher uses these.
#pragma once

#include "cli_private/dispatch/command_dispatcher.h"
#include "platform/runtime/cmd_request.h"
#include "platform/runtime/msg_que.h"

#include <optional>

struct component_instance_t;

struct outgoing_command_t {
    parse_context_c& context;
    const char* line;
    command_token_data_c& command;
    int reason;
    filter_c* filter;
};

/// Seconds to wait for a component's reply.
int reply_timeout(const command_token_data_c& command);

/// The full name that a line asks for: the component's, with the tag that an argument gives.
std::string requested_full_name(const command_token_data_c& command, std::string_view tag_value);

/// Whether the VLAN batch has taken the line, to run it later. The comment that waits for the line
/// goes into the batch with it.
bool collect_in_vlan_batch(const command_token_data_c& command, const char* line,
                           std::string& comment);

/// Sends a command as a message to each instance of its component that is to get it.
class component_sender_c : outgoing_command_t {
public:
    component_sender_c(command_dispatcher_c& dispatcher, const outgoing_command_t& outgoing);

    int run();

private:
    /// Each of these gives false when the command ends with the result that it has left.
    bool serve_targets();
    bool call_client();
    bool send_to(const std::string& full_name, const component_instance_t& instance);
    bool take_result(const std::string& full_name);

    bool waits_for_component() const;
    bool has_next_target(std::string& full_name, int& index);
    void build_message();
    int send_collected(const std::string& full_name, zeq_sap_t sap);
    void record();

    command_dispatcher_c& m_dispatcher;
    const std::string m_tag_value;
    std::string m_fq;
    int m_index = 0;
    /// The request, and then the reply, of the latest target.
    msg_c m_message;
    int m_result = CLI_OK;

    std::optional<msg_que_c> m_collecting_queue;
    std::vector<msg_c> m_collected;
};

/// Runs a command whose handler is a library function or an access point.
class local_handler_c : outgoing_command_t {
public:
    local_handler_c(command_dispatcher_c& dispatcher, const outgoing_command_t& outgoing);

    int run();

private:
    int repeat();
    int run_once();
    int call_handler();
    void conclude();

    command_dispatcher_c& m_dispatcher;
    mode_stack_c& m_stack;
    /// Those of the enclosing modes, then the command's own.
    tlv_ptrs_c m_args;
    std::string m_fq;
    int m_slot = 0;
    cmd_mode_data_t m_mode_data{};
};
