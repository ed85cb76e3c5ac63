#pragma once

// Labelled messages: a command goes to a component's handler, its output streams back, and a reply
// with the result ends it.

#include "platform/transport/zeq.h"
#include "platform/values/filter.h"
#include "platform/values/result_codes.h"

constexpr char CLI_SERVER_COMPONENT[] = "clis";
constexpr char CLI_PROXY_HANDLER[] = "_cli_proxy_command_cmd";
constexpr char CLI_BATCH_HANDLER[] = "_cli_batched_message_cmd";

/// A private queue for the replies to one sender's commands. Opening one costs next to nothing.
class msg_que_c : public malloc_c {
public:
    msg_que_c() = default;
    ~msg_que_c() { close(); }
    msg_que_c(const msg_que_c&) = delete;
    msg_que_c& operator=(const msg_que_c&) = delete;

    /// `depth` limits the commands that may await their replies. Opening twice changes nothing.
    bool open(unsigned depth = 64, unsigned flags = 0, const char* name = nullptr);
    void close();
    zeq_sap_t get_sap() const { return zeq_sap_get(m_handle); }

    /// Sends a command; with `wants_reply`, `cli_receive` will get the reply.
    int send(zeq_sap_t sap, const char* handler, int reason, msg_c& msg, bool wants_reply);
    /// Waits for the reply to the oldest command, writing the output ahead of it to standard
    /// output. `msg` gives the time-out and becomes the reply. The result is the handler's, or
    /// CLI_BATCH_ACKNOWLEDGED, CLI_ERROR_MSG_QUE (the component died), CLI_ERROR_TIMEOUT or
    /// CLI_ERROR_INTERRUPTED.
    int cli_receive(msg_c& msg, const char* handler);
    /// The same; `before_output` is called once, before the first byte goes to standard output.
    int cli_receive(msg_c& msg, const char* handler, const std::function<void()>& before_output);
    /// The same, with the output going to `print`.
    int receive(msg_c& msg, const std::function<void(std::string_view)>& print);
    /// Runs a batch with this process's own handlers; one TLV per command acknowledges it.
    static int process_batched_msg(const tlv_ptrs_c& batch, tlv_ptrs_c& acknowledgements);

    /// Gives up the reply to the oldest command, or to all.
    void drop_msg();
    void clear();

private:
    zeq_handle_t m_handle = -1;
    unsigned m_depth = 0;
    std::vector<uint32_t> m_awaited;
    bool m_abandoned = false;
    bool m_interrupted_before = false; ///< the last command was sent
};

/// 0 while the component has not registered, -1 when it has no access point.
zeq_sap_t cli_get_comp_sap(const char* full_name);
/// How `cli_get_comp_sap` finds components other than the server; without one it asks the server.
void cli_set_comp_sap_resolver(zeq_sap_t (*resolver)(const char* full_name));

/// Sends `msg` to a handler of the component with that full name. Without `wait` it returns once
/// sent. With it, the output passes through `filter`, `msg` becomes the reply, and the result is as
/// of `msg_que_c::cli_receive`. CLI_ERROR_MSG_QUE: the component can't be reached.
int cli_send_command(const char* component, const char* handler, int reason, msg_c& msg, int wait,
                     filter_c* filter);
/// The same by access point. The command leaves, and its reply comes, through `reply_queue`, else
/// `send_queue`, else a queue of its own. No flag is defined yet.
int cli_send_command_sap(zeq_sap_t sap, const char* handler, int reason, msg_c& msg, int wait,
                         unsigned flags, filter_c* filter, msg_que_c* reply_queue = nullptr,
                         msg_que_c* send_queue = nullptr);
