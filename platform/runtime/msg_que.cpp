#include "platform/runtime/msg_que.h"

#include "platform/log/debug.h"
#include "platform/runtime/component.h"
#include "platform/runtime/server_requests.h"
#include "platform/runtime/structured_output.h"
#include "platform/system/control_c.h"
#include "platform/system/root.h"
#include "platform/transport/command_wire.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>

#include <unistd.h>

namespace {

/// A queue is opened for every command. Handles are kept in between, with their connections.
std::vector<zeq_handle_t>& idle_handles()
{
    static auto& handles = *new std::vector<zeq_handle_t>;
    return handles;
}

zeq_sap_t (*g_resolver)(const char*);

zeq_sap_t ask_server_for_sap(const char* full_name)
{
    msg_c msg;
    msg.set(field::component, full_name);
    const int result = cli_send_command_sap(ZEQ_SAP_CLI_SERVER, server_request::find_component,
                                            CLI_REASON_EXECUTE, msg, 1, 0, nullptr);
    return result == CLI_OK ? msg.integer_or(field::target_sap) : 0;
}

} // namespace

bool msg_que_c::open(unsigned depth, unsigned, const char* name)
{
    if (m_handle > 0)
        return true;
    m_depth = depth;
    if (idle_handles().empty()) {
        m_handle = zeq_bind(ZEQ_SAP_ANY, name);
    } else {
        m_handle = idle_handles().back();
        idle_handles().pop_back();
    }
    return m_handle > 0;
}

void msg_que_c::close()
{
    // An abandoned command's connection is closed, which tells the component to stop printing.
    if (m_abandoned || !m_awaited.empty())
        zeq_unbind(m_handle);
    else if (m_handle > 0)
        idle_handles().push_back(m_handle);
    m_handle = -1;
    m_awaited.clear();
    m_abandoned = false;
}

int msg_que_c::send(zeq_sap_t sap, const char* handler, int reason, msg_c& msg, bool wants_reply)
{
    if (!open())
        return CLI_ERROR_CANT_OPEN_MSG_QUE;
    if (sap <= 0 || (wants_reply && m_awaited.size() >= m_depth))
        return CLI_ERROR_MSG_QUE;
    if (sap != ZEQ_SAP_CLI_SERVER && !cli_is_service_user(geteuid())) {
        msg.set(field::original_command, handler);
        msg.set(field::target_sap, std::exchange(sap, ZEQ_SAP_CLI_SERVER));
        handler = CLI_RELAY_HANDLER;
    }
    // An interrupt from before the command is not meant for it; any later one is.
    m_interrupted_before = cmd_control_c_check();
    uint32_t token = 0;
    const int result =
        cli_wire_send(m_handle, sap, handler, reason, msg, wants_reply ? &token : nullptr);
    if (token != 0)
        m_awaited.push_back(token);
    return result;
}

int msg_que_c::cli_receive(msg_c& msg, const char* handler)
{
    return cli_receive(msg, handler, {});
}

int msg_que_c::cli_receive(msg_c& msg, const char* handler,
                           const std::function<void()>& before_output)
{
    const bool structured = msg.find(field::structured_output) != nullptr;
    bool printing = false;
    const auto begin_printing = [&] {
        if (!std::exchange(printing, true) && before_output)
            before_output();
    };
    std::string text;
    bool text_lost = false;
    const int result = receive(msg, [&](std::string_view output) {
        if (structured) {
            // The whole reply makes one document; what cannot be kept of it loses all of it.
            try {
                if (!text_lost)
                    text += output;
            } catch (const std::bad_alloc&) {
                text_lost = true;
                std::string().swap(text);
            }
            return;
        }
        if (output.empty())
            return;
        begin_printing();
        // When the reader has gone, as a pager does on "q", the command still runs to its end.
        // Output that a full device refused stays an error of the stream, for a script to find.
        std::fwrite(output.data(), 1, output.size(), stdout);
        if (std::fflush(stdout) != 0 && errno == EPIPE)
            std::clearerr(stdout);
    });
    if (structured && result != CLI_ERROR_INTERRUPTED) {
        begin_printing();
        try {
            if (!text_lost)
                cli_print_structured_reply(msg, result, text);
        } catch (const std::bad_alloc&) {
            text_lost = true;
        }
        if (text_lost) {
            std::fputs("% Not enough memory for the structured output of the reply\n", stderr);
            return CLI_ERROR_NO_MEMORY;
        }
    }
    if (result == CLI_ERROR_MSG_QUE || result == CLI_ERROR_TIMEOUT)
        cli_debug_history("ser: No reply to %s: %d", handler ? handler : "", result);
    return result;
}

int msg_que_c::receive(msg_c& msg, const std::function<void(std::string_view)>& print)
{
    if (m_awaited.empty())
        return CLI_ERROR_MSG_QUE;
    const std::chrono::seconds patience(msg.timeout() > 0 ? msg.timeout() : msg_c::DEFAULT_TIMEOUT);
    cli_duration_t deadline = cli_clock_now() + patience;
    // A Ctrl-C that comes just before a wait does not end it, so no wait is long.
    const zeq_recv_options_t options{std::chrono::milliseconds(250), m_awaited.front(), true};

    int result = CLI_ERROR_INTERRUPTED;
    while (m_interrupted_before || !cmd_control_c_check()) {
        const zeq_message_ptr response = zeq_receive(m_handle, options);
        if (!response) {
            const int error = zeq_errno_get();
            if (error == EINTR || (error == ETIMEDOUT && cli_clock_now() < deadline))
                continue;
            result = error == ETIMEDOUT ? CLI_ERROR_TIMEOUT : CLI_ERROR_MSG_QUE;
            break;
        }
        if (!zeq_has_more(response.get())) {
            m_awaited.erase(m_awaited.begin());
            return cli_wire_read_reply(response.get(), msg);
        }
        print(zeq_payload(response.get()));
        deadline = cli_clock_now() + patience;
    }
    drop_msg();
    return result;
}

void msg_que_c::drop_msg()
{
    if (m_awaited.empty())
        return;
    zeq_forget(m_handle, m_awaited.front());
    m_awaited.erase(m_awaited.begin());
    m_abandoned = true;
}

void msg_que_c::clear()
{
    while (!m_awaited.empty())
        drop_msg();
}

int filter_c::receive(msg_que_c& queue, msg_c& msg, const char* handler)
{
    return queue.cli_receive(msg, handler);
}

zeq_sap_t cli_get_comp_sap(const char* full_name)
{
    if (std::string_view(full_name) == CLI_SERVER_COMPONENT)
        return ZEQ_SAP_CLI_SERVER;
    if (cli_component_g.full_name == full_name)
        return zeq_sap_get(cli_component_g.handle);
    return g_resolver ? g_resolver(full_name) : ask_server_for_sap(full_name);
}

void cli_set_comp_sap_resolver(zeq_sap_t (*resolver)(const char*))
{
    g_resolver = resolver;
}

int cli_send_command(const char* component, const char* handler, int reason, msg_c& msg, int wait,
                     filter_c* filter)
{
    return cli_send_command_sap(cli_get_comp_sap(component), handler, reason, msg, wait, 0, filter);
}

int cli_send_command_sap(zeq_sap_t sap, const char* handler, int reason, msg_c& msg, int wait,
                         unsigned, filter_c* filter, msg_que_c* reply_queue, msg_que_c* send_queue)
{
    // Waiting for ourselves would be waiting for ever.
    if (sap > 0 && !msg.is_raw() && sap == zeq_sap_get(cli_component_g.handle)) {
        msg_c request;
        request.swap(msg);
        request.set(field::command, handler);
        request.set(field::reason, reason);
        return command_context_c::call_command(request, &msg);
    }

    msg_que_c own_queue;
    msg_que_c& queue = reply_queue ? *reply_queue : send_queue ? *send_queue : own_queue;
    if (filter)
        filter->setup(msg);
    const int result = queue.send(sap, handler, reason, msg, wait != 0);
    if (result != CLI_OK || !wait)
        return result;
    return filter ? filter->receive(queue, msg, handler) : queue.cli_receive(msg, handler);
}
