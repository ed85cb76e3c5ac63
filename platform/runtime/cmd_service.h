// The serving side of commands whose definitions say `handler auto SAP`. See examples/access_point.
#pragma once

#include "platform/runtime/cmd_request.h"
#include "platform/runtime/cmd_wire.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/transport/zeq.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct cmd_argument_t {
    cmd_wire::argument_t kind; ///< its token id and its QEL_ARG_* type
    std::string value;
};

/// A command as its handler gets it.
struct cmd_request_t : cmd_wire::request_t {
    uid_t sender = 0; ///< as the kernel says
    std::string line;
    std::vector<cmd_argument_t> arguments;

    /// The last argument with a token id, or null.
    const cmd_argument_t* find(uint32_t tid) const;
    std::optional<int32_t> integer(uint32_t tid) const;
    /// "" when there is no such argument.
    const char* text(uint32_t tid) const;
};

struct cmd_reply_t {
    std::string output; ///< printed as it is
    std::string data;   ///< for the command's show function
    /// To be kept with the mode that the command enters.
    std::optional<uint32_t> mode_data;
    std::vector<failed_ranges_> failed;
};

/// An access point that serves commands.
class cmd_service_c {
public:
    /// Returns a CMD_STATUS_*.
    using handler_t = std::function<int(const cmd_request_t&, cmd_reply_t&)>;

    cmd_service_c(zeq_sap_t sap, const char* name) : m_binding(sap, name) {}

    /// Polls readable when there is work; below 1 when the access point could not be had.
    zeq_handle_t handle() const { return m_binding.get(); }

    /// `keywords` are those that the command begins with: the sender's roles must permit them.
    void on(uint32_t command_id, std::string keywords, handler_t handler);
    /// Answers the requests that have come.
    void serve_pending();

private:
    struct command_t {
        std::string keywords;
        handler_t handler;
    };

    int run(zeq_ref_t message, cmd_reply_t& reply) const;

    zeq_binding_c m_binding;
    std::map<uint32_t, command_t> m_commands;
};
