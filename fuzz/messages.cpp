/*
 * Feeds one input to a daemon and a session that live in the same process. The first byte picks
 * the route: a store or fetch request, a raw message under one of two opcodes, a notification to
 * the session, or else a message image to parse. Requests leave from the user endpoint, are served
 * at once, and their answers are dropped. The daemon object is built on the first call and carries
 * its state from one input to the next.
 */
#include "fuzz/fuzz_target.h"

#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/daemon/notifications.h"
#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/variables/variables.h"
#include "platform/transport/cmi.h"
#include "platform/values/msg.h"
#include "programs/qeld/service.h"
#include "tests/support/temp_root.h"

#include <cstdlib>

namespace {

/// What can be read must print, and must be read again after it is written.
void read_message(std::string_view image)
{
    msg_c msg;
    if (!msg.deserialize(image.data(), image.size()))
        return;
    for (const tlv_c* field : msg)
        field->to_string();
    std::string again;
    if (!msg.serialize(again) || !msg_c().deserialize(again.data(), again.size()))
        std::abort();
}

// What a session takes in without asking the daemon back or ending.
constexpr uint32_t notifications[] = {
    ZEQ_OPC_QEL_UNDEBUG_ALL,    CLOCK_SET_TIMEZONE_NOTIF,
    ACTIVE_CONFIG_EQUALS_SAVED, ALIAS_UPDATE,
    PLUG_IN_STUB_RESOLVED,      AAA_QEL_AUTHOR_NOTIFY,
    ZEQ_OPC_QEL_ABS_TIMEOUT,    ZEQ_OPC_FMGR_USER_DISCONNECT,
    ZEQ_OPC_QEL_LOGOUT_WARNING, ZEQ_OPC_MMODE_CHANGED_MAINTENANCE_MODE,
};

// The header is taken from any payload, but it counts for an alias update alone. `payload` is a
// copy of the view, so the caller's stays whole.
bool ends_the_session(uint32_t opcode, std::string_view payload)
{
    const auto update = qeld_take<qeld_update_header_t>(payload);
    return opcode == ALIAS_UPDATE && update && update->kind == qeld_update_t::context_gone;
}

struct daemon_t {
    daemon_t()
    {
        zeq_listen(session.get());
        // The policy file is written before the state is loaded, so that it is already in place by
        // then.
        root.write("/orva/etc/event-policy", "# reload\nno feature\nreload\n");
        state.load();
    }

    /// Serves what `user` has sent, and drops the answers.
    void serve()
    {
        // A message must have been sent before this call, as this receive sets no timeout. The
        // loop after it uses a zero timeout and ends once no answer is waiting.
        service.serve(zeq_receive(endpoint.get()));
        while (zeq_receive(user.get(), {.timeout = cli_duration_t::zero()})) {
        }
    }

    // Members are built in this order and destroyed in reverse, so the service, which is given the
    // endpoint and the state, comes last.
    temp_root_c root;
    daemon_state_c state;
    zeq_binding_c endpoint{ZEQ_SAP_SHELL_DAEMON, "qeld"};
    zeq_binding_c user{ZEQ_SAP_ANY, "user"};
    zeq_binding_c session{ZEQ_SAP_ANY, "session"};
    shell_service_c service{endpoint.get(), state};
};

/// The first byte picks the notification, the rest is its payload.
void notify(daemon_t& daemon, std::string_view input)
{
    // `input` must not be empty. The remainder maps any byte to an entry: with ten entries, byte
    // 27 picks index 7. The cast keeps bytes above 127 from turning negative.
    const uint32_t opcode =
        notifications[static_cast<uint8_t>(input.front()) % std::size(notifications)];
    const std::string_view payload = input.substr(1);
    if (ends_the_session(opcode, payload))
        return;
    tirel_var_init_variable_ht();
    zeq_send(daemon.user.get(), zeq_sap_get(daemon.session.get()), opcode, payload.data(),
             payload.size(), nullptr);
    if (const zeq_message_ptr notice =
            zeq_receive(daemon.session.get(), {.timeout = cli_duration_t::zero()}))
        qel_handle_cli_config_updates(daemon.session.get(), notice.get());
    tirel_var_deinit();
    tirel_cmd_alias_list_delete();
}

} // namespace

/// The first byte says what the rest is.
void fuzz(std::string_view input)
{
    static daemon_t daemon;
    const char kind = input.empty() ? '\0' : input.front();
    // The comparison yields 1 and skips the kind byte, or 0 for an empty input, which has nothing
    // to skip.
    const std::string_view payload = input.substr(!input.empty());

    if (kind == 's' || kind == 'f') {
        const cmi_request_t request{kind == 's' ? QELD_STORE : QELD_FETCH, cmi_operation::set,
                                    payload};
        zeq_ref_t sent = nullptr;
        cmi_send_request(daemon.user.get(), ZEQ_SAP_SHELL_DAEMON, request, &sent);
        zeq_drop(sent);
        daemon.serve();
    } else if (kind == 'p' || kind == 'r') {
        const uint32_t opcode = kind == 'p' ? QELD_CHECK_EVENT_POLICY : QELD_STORE;
        zeq_send(daemon.user.get(), ZEQ_SAP_SHELL_DAEMON, opcode, payload.data(), payload.size(),
                 nullptr);
        daemon.serve();
    } else if (kind == 'n' && !payload.empty()) {
        notify(daemon, payload);
    } else {
        read_message(payload);
    }
}
