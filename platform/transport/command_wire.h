#pragma once

// How labelled messages travel. A command is the image of its fields; the responses that announce
// more are its output, and the last is the image of the reply. A batch and its acknowledgement are
// raw payloads.

#include "platform/transport/zeq.h"
#include "platform/values/msg.h"

constexpr uint32_t CLI_OPCODE_COMMAND = 10001;
constexpr uint32_t CLI_OPCODE_BATCH = 10002;

/// Components listen only to the switch's service user. Anybody else's commands go to this handler
/// of the CLI server, which checks them and passes them on.
constexpr char CLI_RELAY_HANDLER[] = "_cli_relay_command_cmd";

namespace field {
/// In a command to relay: where it is going.
constexpr std::string_view target_sap = "_CLI_TARGET_SAP_FIELD";
/// For whom the CLI server speaks; believed only from the service user.
constexpr std::string_view sender_uid = "_CLI_SENDER_UID_FIELD";
} // namespace field

/// Sends a command, or a batch when `msg` is raw, and gives a result code. With `token`, a reply
/// will come under it.
int cli_wire_send(zeq_handle_t handle, zeq_sap_t sap, const char* handler, int reason, msg_c& msg,
                  uint32_t* token, const zeq_send_options_t& options = {});

/// Makes `msg` the reply that the last response to a command holds, and gives its result.
int cli_wire_read_reply(zeq_ref_t response, msg_c& msg);

/// Ends a command with `reply` and its result.
void cli_wire_reply(zeq_handle_t handle, zeq_ref_t request, int result, msg_c& reply);
/// Sends a piece of a command's output; false once its sender is gone.
bool cli_wire_output(zeq_handle_t handle, zeq_ref_t request, std::string_view text);
