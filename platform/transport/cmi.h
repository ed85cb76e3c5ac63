#pragma once

// Configuration requests to a service: an operation and a record go out, a status and a record come
// back. Calls give 0, the service's status, or a `zeq_error_status`.

#include "platform/transport/zeq.h"

#include <string>

enum class cmi_operation : uint32_t { get = 1, get_all = 2, set = 3 };

struct cmi_request_t {
    uint32_t opcode = 0;
    cmi_operation operation = cmi_operation::get;
    std::string_view record = {};
    std::string_view session_id = {}; ///< who the user is, the service learns from the transport
};

constexpr std::chrono::seconds CMI_DEFAULT_TIMEOUT{30};

/// Sends a request and waits for its one reply. `reply` may be null.
int cmi_req_resp(zeq_handle_t handle, zeq_sap_t service, const cmi_request_t& request,
                 std::string* reply, cli_duration_t timeout = CMI_DEFAULT_TIMEOUT);
/// Only sends; the replies come to `zeq_recv` under the token of `*sent`.
int cmi_send_request(zeq_handle_t handle, zeq_sap_t service, const cmi_request_t& request,
                     zeq_ref_t* sent);
/// Gives the reply's status; `*record` points into the message.
int cmi_parse_response(zeq_ref_t response, std::string_view* record);

// The service's side.

/// Nothing for a malformed request; the views point into the message.
std::optional<cmi_request_t> cmi_parse_request(zeq_ref_t message);
int cmi_send_response(zeq_handle_t handle, zeq_ref_t request, int status,
                      std::string_view record = {}, bool more = false);
