#pragma once

#include "programs/clis/server.h"

#include <unordered_map>

/// Passes commands on to their components, relays the output, and records what succeeds. It never
/// waits, nor gives up: a component that answers after the sender has stopped waiting has still
/// carried the command out, and the running configuration must say so.
class proxy_c {
public:
    explicit proxy_c(server_t& server) : m_server(server) {}

    /// A configuration command, for the instances that its definition names.
    void configure(request_t request);
    /// Any command, for the access point that it names; nothing is recorded.
    void relay(request_t request);
    /// A component's output or reply.
    void on_response(zeq_ref_t response);

private:
    struct forward_t {
        request_t request;
        std::string handler;
        std::vector<zeq_sap_t> waiting; ///< the instances still to be asked, the next one last
        bool records = false;
        bool enters_list = false;
        msg_c reply = {};
        int result = CLI_ERROR_CANT_OPEN_MSG_QUE; ///< of the latest instance
    };

    void advance(std::unique_ptr<forward_t> forward);
    /// Asks the next instance and leaves `forward` waiting for it, or answers the request.
    void step(std::unique_ptr<forward_t>& forward);
    void record(const forward_t& forward);

    server_t& m_server;
    std::unordered_map<uint32_t, std::unique_ptr<forward_t>> m_forwards; ///< by token
};

/// The job that applies a command to each member of the list that its mode was entered with.
void configure_members(server_t& server, const request_t& request);
