#include "platform/transport/cmi.h"

#include "platform/values/text.h"

#include <cerrno>

namespace {

struct request_head_t {
    cmi_operation operation;
    uint32_t spare;
    char session_id[40];
};
static_assert(sizeof(request_head_t) == 48);

struct response_head_t {
    int32_t status;
    uint32_t spare;
};
static_assert(sizeof(response_head_t) == 8);

std::string payload_of(const cmi_request_t& request)
{
    request_head_t head{request.operation, 0, ""};
    set_text_field(head.session_id, request.session_id);
    return std::string(zeq_bytes(head)).append(request.record);
}

int transport_status()
{
    return zeq_error_status(zeq_errno_get());
}

} // namespace

int cmi_req_resp(zeq_handle_t handle, zeq_sap_t service, const cmi_request_t& request,
                 std::string* reply, cli_duration_t timeout)
{
    const auto response =
        zeq_request(handle, service, request.opcode, payload_of(request), timeout);
    if (!response)
        return transport_status();
    std::string_view record;
    const int status = cmi_parse_response(response.get(), &record);
    if (reply)
        *reply = record;
    return status;
}

int cmi_send_request(zeq_handle_t handle, zeq_sap_t service, const cmi_request_t& request,
                     zeq_ref_t* sent)
{
    const std::string payload = payload_of(request);
    return zeq_send(handle, service, request.opcode, payload.data(), payload.size(), sent) < 0
               ? transport_status()
               : 0;
}

int cmi_parse_response(zeq_ref_t response, std::string_view* record)
{
    *record = {};
    const auto* head = zeq_payload_as<response_head_t>(response);
    if (!head)
        return zeq_error_status(zeq_status_get(response) ? zeq_status_get(response) : EBADMSG);
    *record = zeq_payload(response).substr(sizeof *head);
    return head->status;
}

std::optional<cmi_request_t> cmi_parse_request(zeq_ref_t message)
{
    const auto* head = zeq_payload_as<request_head_t>(message);
    if (!head || zeq_is_response(message))
        return std::nullopt;
    return cmi_request_t{zeq_opc_get(message), head->operation,
                         zeq_payload(message).substr(sizeof *head),
                         get_text_field(head->session_id)};
}

int cmi_send_response(zeq_handle_t handle, zeq_ref_t request, int status, std::string_view record,
                      bool more)
{
    const std::string payload = std::string(zeq_bytes(response_head_t{status, 0})).append(record);
    return zeq_reply(handle, request, payload.data(), payload.size(), more) < 0 ? transport_status()
                                                                                : 0;
}
