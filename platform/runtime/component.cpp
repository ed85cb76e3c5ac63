// A component's life: registering with the server, and serving requests.

#include "platform/runtime/component.h"

#include "platform/runtime/debug_requests.h"
#include "platform/runtime/server_requests.h"
#include "platform/system/root.h"
#include "platform/transport/command_wire.h"

#include <csignal>
#include <utility>

cli_component_t cli_component_g;

namespace {

volatile std::sig_atomic_t g_stopping;

bool is_server()
{
    return zeq_sap_get(cli_component_g.handle) == ZEQ_SAP_CLI_SERVER;
}

int tell_server(const char* handler, const char* name, const char* tag, unsigned flags, int wait)
{
    if (is_server())
        return CLI_OK;
    msg_c msg;
    msg.set(field::component, name);
    msg.set(field::tag, tag ? tag : "");
    msg.set(field::sender_sap, zeq_sap_get(cli_component_g.handle));
    msg.set(field::options, static_cast<int32_t>(flags));
    return cli_send_command(CLI_SERVER_COMPONENT, handler, CLI_REASON_EXECUTE, msg, wait, nullptr);
}

void serve_batch(zeq_ref_t request, bool allowed)
{
    tlv_ptrs_c batch;
    tlv_ptrs_c acknowledgements;
    std::string image;
    if (allowed && batch.deserialize(zeq_payload_get(request), zeq_payload_size(request))) {
        msg_que_c::process_batched_msg(batch, acknowledgements);
        acknowledgements.serialize(image);
    }
    zeq_reply(cli_component_g.handle, request, image.data(), image.size());
}

void catch_stop_signals()
{
    struct sigaction action {};
    action.sa_handler = [](int) { g_stopping = 1; };
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

std::string cli_format_comp_tag_name(std::string_view name, std::string_view tag)
{
    return tag.empty() ? std::string(name) : std::string(name).append("-").append(tag);
}

int cli_init(const char* name, const char* tag, unsigned flags)
{
    cli_register_debug_requests();
    zeq_unbind(cli_component_g.handle);
    tag = tag ? tag : "";
    const zeq_sap_t sap = flags & CLI_INIT_SERVER ? ZEQ_SAP_CLI_SERVER : ZEQ_SAP_ANY;
    cli_component_g = {name, tag, cli_format_comp_tag_name(name, tag), zeq_bind(sap, name)};
    if (cli_component_g.handle < 0 || zeq_listen(cli_component_g.handle) < 0)
        return CLI_ERROR_CANT_OPEN_MSG_QUE;
    return tell_server(server_request::register_component, name, tag, flags, 1);
}

int cli_ready(const char* name, const char* tag)
{
    // No waiting: what the server does next is to send us commands.
    return tell_server(server_request::component_ready, name, tag, 0, 0);
}

void cli_shutdown()
{
    if (cli_component_g.handle < 0)
        return;
    tell_server(server_request::unregister_component, cli_component_g.name.c_str(),
                cli_component_g.tag.c_str(), 0, 0);
    zeq_unbind(std::exchange(cli_component_g.handle, -1));
}

void cli_serve(zeq_ref_t request)
{
    if (zeq_is_response(request))
        return;
    const bool allowed = cli_is_service_user(zeq_sender_uid(request));
    if (zeq_opc_get(request) == CLI_OPCODE_BATCH)
        return serve_batch(request, allowed);

    msg_c msg;
    if (!allowed)
        cli_wire_reply(cli_component_g.handle, request, CLI_ERROR_PERMISSION, msg);
    else if (zeq_opc_get(request) != CLI_OPCODE_COMMAND ||
             !msg.deserialize(zeq_payload_get(request), zeq_payload_size(request)))
        cli_wire_reply(cli_component_g.handle, request, CLI_ERROR_MSG_FIELD, msg);
    else
        cli_run_request(request, msg);
}

void cli_serve_pending()
{
    while (const auto request = zeq_receive(cli_component_g.handle, {.timeout = cli_duration_t()}))
        cli_serve(request.get());
}

bool cli_wait_for_message(zeq_message_ptr& message, std::optional<cli_duration_t> timeout)
{
    // A signal between the test and the wait is seen at the latest when this has passed.
    constexpr cli_duration_t longest_wait = std::chrono::seconds(1);
    [[maybe_unused]] static const bool caught = (catch_stop_signals(), true);
    if (!g_stopping)
        message = zeq_receive(cli_component_g.handle,
                              {.timeout = std::min(timeout.value_or(longest_wait), longest_wait),
                               .interruptible = true});
    return !g_stopping;
}

void cli_main_loop()
{
    for (zeq_message_ptr request; cli_wait_for_message(request);)
        if (request)
            cli_serve(request.get());
}
