#include "platform/transport/command_wire.h"

#include "platform/values/result_codes.h"

#include <cerrno>
#include <new>

namespace {

constexpr size_t USUAL_IMAGE_SIZE = 2048;

int send_command(zeq_handle_t handle, zeq_sap_t sap, const char* handler, int reason, msg_c& msg,
                 uint32_t* token, const zeq_send_options_t& options)
{
    std::string image;
    if (!msg.is_raw()) {
        image.reserve(USUAL_IMAGE_SIZE);
        if (!msg.set(field::command, handler ? handler : "") || !msg.set(field::reason, reason) ||
            !msg.serialize(image))
            return CLI_ERROR_MSG_FIELD;
    }
    const std::string_view payload = msg.is_raw() ? msg.payload() : image;
    zeq_ref_t sent = nullptr;
    if (zeq_send(handle, sap, msg.is_raw() ? CLI_OPCODE_BATCH : CLI_OPCODE_COMMAND, payload.data(),
                 payload.size(), token ? &sent : nullptr, &options) < 0)
        return zeq_errno_get() == EMSGSIZE ? CLI_ERROR_MSG_FIELD : CLI_ERROR_MSG_QUE;
    if (token)
        *token = zeq_rr_token_get(sent);
    zeq_drop(sent);
    return CLI_OK;
}

} // namespace

int cli_wire_send(zeq_handle_t handle, zeq_sap_t sap, const char* handler, int reason, msg_c& msg,
                  uint32_t* token, const zeq_send_options_t& options)
{
    // Sending is where a command meets the memory it needs; without it the one command fails.
    try {
        return send_command(handle, sap, handler, reason, msg, token, options);
    } catch (const std::bad_alloc&) {
        return CLI_ERROR_NO_MEMORY;
    }
}

int cli_wire_read_reply(zeq_ref_t response, msg_c& msg)
{
    msg.reset();
    if (zeq_status_get(response) != 0)
        return CLI_ERROR_MSG_QUE;
    if (zeq_opc_get(response) == CLI_OPCODE_BATCH) {
        msg.set_payload(std::string(zeq_payload(response)));
        return CLI_BATCH_ACKNOWLEDGED;
    }
    if (!msg.deserialize(zeq_payload_get(response), zeq_payload_size(response)))
        return CLI_ERROR_MSG_FIELD;
    return msg.integer_or(field::result, CLI_ERROR_NO_RETURN_FIELD);
}

void cli_wire_reply(zeq_handle_t handle, zeq_ref_t request, int result, msg_c& reply)
{
    reply.set(field::result, result);
    std::string image;
    if (!reply.serialize(image) || image.size() > ZEQ_MAX_PAYLOAD) {
        msg_c refusal;
        return cli_wire_reply(handle, request, CLI_ERROR_MSG_FIELD, refusal);
    }
    zeq_reply(handle, request, image.data(), image.size());
}

bool cli_wire_output(zeq_handle_t handle, zeq_ref_t request, std::string_view text)
{
    constexpr size_t piece_size = size_t{1} << 16;
    for (size_t start = 0; start < text.size(); start += piece_size) {
        const std::string_view piece = text.substr(start, piece_size);
        if (zeq_reply(handle, request, piece.data(), piece.size(), true) < 0)
            return false;
    }
    return true;
}
