// Matchers: every message that leaves a dispatcher for a component passes through its matcher,
// which decides whether the message is meant for it and hands it to the transport.
#pragma once

#include "platform/runtime/msg_que.h"
#include "platform/values/msg.h"

#include <string>

class command_token_data_c;

/// Sends everything. Results are those of `cli_send_command_sap`; from a subclass, 0 also means
/// that the message was not for it.
class match_c {
public:
    explicit match_c(unsigned flags = 0) : m_flags(flags) {}
    virtual ~match_c() = default;
    match_c(const match_c&) = delete;
    match_c& operator=(const match_c&) = delete;

    /// Sends to the command's handler, through the form below.
    virtual int match_send(const char* full_name, command_token_data_c& command, int reason,
                           msg_c& msg, int wait, zeq_sap_t sap, filter_c* filter);
    /// CLI_ERROR_MSG_QUE for access point 0.
    virtual int match_send(const char* full_name, const char* handler, int reason, msg_c& msg,
                           int wait, zeq_sap_t sap, filter_c* filter);
    /// Sends through the caller's queues, whatever the subclass.
    int match_send(const char* full_name, command_token_data_c& command, int reason, msg_c& msg,
                   int wait, zeq_sap_t sap, filter_c* filter, msg_que_c* send_queue,
                   msg_que_c* reply_queue);

    /// The component whose commands the dispatcher executes; empty for all.
    const char* get_name() const { return m_name.c_str(); }
    /// Passed with every send.
    unsigned get_flags() const { return m_flags; }
    void set_flags(unsigned flags) { m_flags = flags; }

protected:
    void set_name(const char* name) { m_name = name ? name : ""; }

private:
    std::string m_name;
    unsigned m_flags;
};

/// Sends only to one instance of a component.
class match_comp_tag_c : public match_c {
public:
    /// With `interface_rule`, commands of interface modes that name their instance by an argument
    /// are not this matcher's.
    match_comp_tag_c(const char* component, const char* tag, unsigned interface_rule);

    int match_send(const char* full_name, command_token_data_c& command, int reason, msg_c& msg,
                   int wait, zeq_sap_t sap, filter_c* filter) override;
    int match_send(const char* full_name, const char* handler, int reason, msg_c& msg, int wait,
                   zeq_sap_t sap, filter_c* filter) override;

    const std::string& get_full_tag_name() const { return m_full_tag_name; }

protected:
    bool is_mine(const char* full_name) const;
    bool is_mine(const char* full_name, const command_token_data_c& command) const;

private:
    std::string m_full_tag_name;
    bool m_interface_rule;
};

/// Of the messages sent by handler name, sends only those about one interface.
class match_ifname_c : public match_comp_tag_c {
public:
    match_ifname_c(const char* component, const char* tag, const char* interface_name);

    using match_comp_tag_c::match_send;
    int match_send(const char* full_name, const char* handler, int reason, msg_c& msg, int wait,
                   zeq_sap_t sap, filter_c* filter) override;

private:
    std::string m_interface_name;
};
