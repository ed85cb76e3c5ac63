/*
 * Puts questions about a line to other services and turns their replies into plain numbers. The
 * two checks give 0 when no reply arrives, while redirect_to_sap() hands over a whole command and
 * reports a failed exchange to its caller. Each of the three obtains its transport handle through
 * request_handle_c, which has to stay in scope until the reply has been read.
 */
#include "cli_private/dispatch/service_requests.h"

#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/session/session.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/service_records.h"
#include "platform/system/user_input.h"
#include "platform/transport/cmi.h"
#include "platform/values/text.h"

#include <cerrno>

#include <unistd.h>

int qel_obr_q_handle = -1;
int qel_obr_timeout = 5;

namespace {

using std::chrono::seconds;

constexpr seconds fabric_timeout{10};

/// The session's handle, or one for this request in a process that has none.
class request_handle_c {
public:
    explicit request_handle_c(zeq_handle_t given) : m_handle(given)
    {
        // Handles below 1 count as none. The binding made here lives in m_own and goes with this
        // object, so a caller must not keep the number from get() any longer.
        if (given < 1)
            m_handle = m_own.emplace(ZEQ_SAP_ANY, "cli_dispatch").get();
    }
    zeq_handle_t get() const { return m_handle; }

private:
    zeq_handle_t m_handle;
    std::optional<zeq_binding_c> m_own;
};

} // namespace

int qel_check_obr_policy(const char* fq_command)
{
    qeld_policy_request_t request{static_cast<uint32_t>(getpid()), 0, {}};
    set_text_field(request.command, fq_command);
    const request_handle_c handle(qel_obr_q_handle);
    const zeq_message_ptr response =
        zeq_request(handle.get(), ZEQ_SAP_SHELL_DAEMON, QELD_CHECK_EVENT_POLICY, zeq_bytes(request),
                    seconds(qel_obr_timeout));
    // No response, or a payload that cannot be read as the reply type, leaves the pointer null and
    // the command unblocked.
    const auto* reply = response ? zeq_payload_as<qeld_policy_reply_t>(response.get()) : nullptr;
    return reply ? static_cast<int>(reply->blocked) : 0;
}

int qel_fmgr_is_cli_blocked(const char* line)
{
    if (!line)
        return 0;
    // A longer line is cut to FABRIC_MAX_LINE - 1 bytes, which leaves room for the terminating
    // zero that the send below includes with its size() + 1.
    const std::string text(line, strnlen(line, FABRIC_MAX_LINE - 1));
    const request_handle_c handle(cmd_q);
    zeq_ref_t sent = nullptr;
    const int status = zeq_send(handle.get(), ZEQ_SAP_FABRIC_ACCESS, FABRIC_IS_BLOCKED_OPCODE,
                                text.c_str(), text.size() + 1, &sent);
    // Takes ownership before the status is looked at, so that the early return releases the
    // request as well.
    const zeq_message_ptr request(sent);
    if (status < 0) {
        std::printf("send error!\n");
        return 0;
    }

    // The token ties the wait to this request, so that another message on a shared handle is not
    // mistaken for the answer.
    const uint32_t token = zeq_rr_token_get(sent);
    const zeq_message_ptr response =
        zeq_receive(handle.get(), {.timeout = fabric_timeout, .token = token});
    if (!response) {
        // Nobody waits for this token any more, and the transport is told so before the handle
        // goes on to other uses.
        zeq_forget(handle.get(), token);
        std::printf("Failed to check blocked CLI.\n");
        return 0;
    }
    // Only the beginning is compared, so a terminating zero in the payload does no harm.
    return zeq_payload(response.get()).starts_with("TRUE");
}

int command_dispatcher_c::redirect_to_sap(const char* fq_command, unsigned timeout, int* status,
                                          int config_profile, int maintenance_profile)
{
    profile_request_t record{};
    // A command that does not fit with its terminating zero is refused before anything is sent;
    // cut short, it could mean something else.
    if (std::strlen(fq_command) >= sizeof record.fq_command)
        return service_status::not_stored;
    record.terminal_session = qel_util_vty_session_id_get(g_cli_vty_name);
    set_text_field(record.fq_command, fq_command);
    set_text_field(record.user_name, g_cli_user_name);
    set_text_field(record.session_id, g_cli_session_id);
    set_text_field(record.config_profile, config_profile ? g_config_profile_name : "");
    set_text_field(record.maintenance_profile,
                   maintenance_profile ? g_maintenance_profile_name : "");
    set_text_field(record.terminal, g_cli_vty_name);

    const request_handle_c handle(cmd_q);
    std::string answer;
    // If both profile flags are set, the request goes to the maintenance service. A timeout of 0
    // selects the transport's default.
    const int result = cmi_req_resp(
        handle.get(), maintenance_profile ? ZEQ_SAP_MAINTENANCE_PROFILES : ZEQ_SAP_CONFIG_PROFILES,
        {PROFILE_COMMAND_OPCODE, cmi_operation::set, zeq_bytes(record), g_cli_session_id}, &answer,
        timeout ? seconds(timeout) : CMI_DEFAULT_TIMEOUT);
    if (result < 0) {
        *status = 0;
        // After a timeout or a reset connection the service may already have carried out the
        // command, so the caller is told that the outcome is unknown. Other negative results are
        // passed on as they are.
        const bool was_sent =
            result == zeq_error_status(ETIMEDOUT) || result == zeq_error_status(ECONNRESET);
        return was_sent ? service_status::outcome_unknown : result;
    }

    profile_reply_t reply{};
    if (result != 0 || answer.size() < sizeof reply)
        return result;
    // Copied and not cast, because the bytes of a string need not be aligned for the record.
    std::memcpy(&reply, answer.data(), sizeof reply);
    *status = reply.further_status;
    return reply.status;
}

int command_dispatcher_c::redirect_to_pelk(const char*, unsigned, int*)
{
    return service_status::line_card_unsupported;
}
