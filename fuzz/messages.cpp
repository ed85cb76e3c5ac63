#include "fuzz/fuzz_target.h"

#include "cli_tirel/daemon/protocol.h"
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

struct daemon_t {
    daemon_t() { state.load(); }

    /// Serves what `user` has sent, and drops the answers.
    void serve()
    {
        service.serve(zeq_receive(endpoint.get()));
        while (zeq_receive(user.get(), {.timeout = cli_duration_t::zero()})) {
        }
    }

    temp_root_c root;
    daemon_state_c state;
    zeq_binding_c endpoint{ZEQ_SAP_SHELL_DAEMON, "qeld"};
    zeq_binding_c user{ZEQ_SAP_ANY, "user"};
    shell_service_c service{endpoint.get(), state};
};

} // namespace

/// The first byte says what the rest is.
void fuzz(std::string_view input)
{
    static daemon_t daemon;
    const char kind = input.empty() ? '\0' : input.front();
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
    } else {
        read_message(payload);
    }
}
