/*
 * Maps integer handles to endpoint_c objects and forwards calls to them. zeq_bind enters an
 * endpoint in a process-wide table under its epoll descriptor, later calls look it up there, and
 * zeq_unbind destroys it. Failures mostly pass through outcome, which remembers the error and
 * gives -1. A token ties a request to its responses: zeq_send makes it, zeq_reply copies it, and
 * zeq_receive can wait for it. Table, last error and token counter have no lock here, so callers
 * must hold the process lock.
 */
#include "platform/transport/zeq.h"

#include "platform/transport/address.h"
#include "platform/transport/endpoint.h"

#include <algorithm>

#include <pthread.h>
#include <sys/socket.h>

using zeq::endpoint_c;
using zeq::frame_head_t;
using zeq::frame_kind;

namespace {

// Success does not clear this, so it is meaningful only after a call has failed.
int g_error;

using endpoints_t = std::map<zeq_handle_t, std::unique_ptr<endpoint_c>>;

endpoints_t& endpoints()
{
    // Never destroyed: static objects own handles.
    static auto& table = *[] {
        // Registered once, with the table's creation, and run in the child. start_afresh keeps the
        // handle's number, so the table's keys still match there.
        pthread_atfork(nullptr, nullptr, [] {
            for (const auto& [handle, endpoint] : endpoints())
                endpoint->start_afresh();
        });
        return new endpoints_t;
    }();
    return table;
}

endpoint_c* find_endpoint(zeq_handle_t handle)
{
    const auto found = endpoints().find(handle);
    return found == endpoints().end() ? nullptr : found->second.get();
}

int outcome(int error)
{
    if (error == 0)
        return 0;
    errno = g_error = error;
    return -1;
}

uint32_t new_token()
{
    static uint32_t last = 0;
    // Zero marks a message that expects no reply, so a wrapping counter steps over it: after
    // 4294967295 comes 1.
    return ++last != 0 ? last : ++last;
}

} // namespace

zeq_handle_t zeq_bind(zeq_sap_t sap, const char*)
{
    // Refuses 0, which as a destination means the subscribers, other negative numbers, and the
    // dynamic range.
    if (sap != ZEQ_SAP_ANY && (sap <= 0 || zeq::is_dynamic(sap)))
        return outcome(EINVAL);
    auto endpoint = std::make_unique<endpoint_c>(sap);
    const zeq_handle_t handle = endpoint->handle();
    // A negative handle means that construction failed, with the reason still in errno.
    // ZEQ_SAP_ANY does not listen until zeq_listen is called. On an error the endpoint is not in
    // the table yet and is destroyed on return.
    if (const int error = handle < 0 ? errno : sap == ZEQ_SAP_ANY ? 0 : endpoint->listen())
        return outcome(error);
    endpoints()[handle] = std::move(endpoint);
    return handle;
}

int zeq_listen(zeq_handle_t handle)
{
    endpoint_c* endpoint = find_endpoint(handle);
    return outcome(endpoint ? endpoint->listen() : EBADF);
}

void zeq_unbind(zeq_handle_t handle)
{
    // An unknown handle, such as the -1 of a failed bind, is ignored; zeq_binding_c relies on
    // this.
    endpoints().erase(handle);
}

zeq_sap_t zeq_sap_get(zeq_handle_t handle)
{
    const endpoint_c* endpoint = find_endpoint(handle);
    return endpoint ? endpoint->sap() : outcome(EBADF);
}

uint64_t zeq_messages_sent()
{
    return zeq::g_messages_written.load(std::memory_order_relaxed);
}

bool zeq_has_subscribers(uint32_t opcode)
{
    return !zeq::subscribers_of(opcode).empty();
}

bool zeq_sap_is_bound(zeq_sap_t sap)
{
    // A Unix socket's connect gives EAGAIN when the listener's backlog is full, so somebody does
    // listen there.
    return zeq::connect_to(sap) || errno == EAGAIN;
}

pid_t zeq_sap_owner(zeq_sap_t sap)
{
    const unique_fd_c socket = zeq::connect_to(sap);
    ucred peer{};
    socklen_t size = sizeof peer;
    // For a connected Unix stream socket the kernel reports the credentials of the listening side.
    // If the connect failed, getsockopt fails too and gives -1.
    return getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : -1;
}

int zeq_send(zeq_handle_t handle, zeq_sap_t destination, uint32_t opcode, const void* payload,
             size_t length, zeq_ref_t* sent, const zeq_send_options_t* options)
{
    // Cleared first, so that the caller holds null after any failure.
    if (sent)
        *sent = nullptr;
    endpoint_c* endpoint = find_endpoint(handle);
    if (!endpoint || length > ZEQ_MAX_PAYLOAD)
        return outcome(endpoint ? EMSGSIZE : EBADF);

    const bool to_all = destination == ZEQ_SAP_SUBSCRIBERS;
    // The cast loses nothing, since the length was checked against 16 MiB. A notification keeps
    // token 0 even when the caller passes `sent`.
    const frame_head_t head{static_cast<uint32_t>(length), frame_kind::request, opcode,
                            sent && !to_all ? new_token() : 0};
    const bool may_wait = !options || !options->never_block;
    if (to_all)
        endpoint->publish(head, payload);
    else if (const int error = endpoint->send(destination, head, payload, may_wait))
        return outcome(error);
    // The reference carries the head but no payload, and the caller must release it with zeq_drop.
    if (sent)
        *sent = new zeq_message_t{head};
    return 0;
}

int zeq_reply(zeq_handle_t handle, zeq_ref_t request, const void* payload, size_t length, bool more)
{
    endpoint_c* endpoint = find_endpoint(handle);
    if (!endpoint || length > ZEQ_MAX_PAYLOAD)
        return outcome(endpoint ? EMSGSIZE : EBADF);
    // The sender awaits nothing, so servers may answer any message without looking at its token
    // first.
    if (request->head.token == 0)
        return 0;
    const frame_head_t head{static_cast<uint32_t>(length),
                            more ? frame_kind::response_with_more : frame_kind::response,
                            request->head.opcode, request->head.token};
    return outcome(endpoint->reply(*request, head, payload));
}

int zeq_recv(zeq_handle_t handle, zeq_ref_t* received, const zeq_recv_options_t* options)
{
    *received = zeq_receive(handle, options ? *options : zeq_recv_options_t()).release();
    return *received ? 0 : -1;
}

zeq_message_ptr zeq_receive(zeq_handle_t handle, const zeq_recv_options_t& options)
{
    endpoint_c* endpoint = find_endpoint(handle);
    zeq_message_ptr message;
    int error = endpoint ? endpoint->receive(message, options) : EBADF;
    // A lost peer shows as a response with a status. A wait for one token turns that into a
    // failure and drops the message; a general receive hands it over for the caller to inspect.
    if (error == 0 && options.token != 0)
        error = message->status;
    return outcome(error) == 0 ? std::move(message) : nullptr;
}

zeq_message_ptr zeq_request(zeq_handle_t handle, zeq_sap_t destination, uint32_t opcode,
                            std::string_view payload, cli_duration_t timeout)
{
    zeq_ref_t sent = nullptr;
    if (zeq_send(handle, destination, opcode, payload.data(), payload.size(), &sent) < 0)
        return nullptr;
    // Read before the drop, which frees the reference. The destination must be a single access
    // point, as token 0 would make the receive take any message.
    const uint32_t token = zeq_rr_token_get(sent);
    zeq_drop(sent);
    zeq_message_ptr response = zeq_receive(handle, {.timeout = timeout, .token = token});
    // Also needed after a timeout or an early answer: responses still to come would otherwise stay
    // queued.
    zeq_forget(handle, token);
    return response;
}

void zeq_forget(zeq_handle_t handle, uint32_t token)
{
    if (endpoint_c* endpoint = find_endpoint(handle))
        endpoint->forget(token);
}

void zeq_drop(zeq_ref_t ref)
{
    delete ref;
}

ssize_t zeq_reply_backlog(zeq_handle_t handle, zeq_ref_t request)
{
    const endpoint_c* endpoint = find_endpoint(handle);
    // This -1 leaves the remembered error untouched.
    return endpoint ? endpoint->backlog(request->connection) : -1;
}

int zeq_options_get(zeq_handle_t handle, uint32_t opcode)
{
    const endpoint_c* endpoint = find_endpoint(handle);
    return endpoint ? endpoint->options(opcode) : outcome(EBADF);
}

int zeq_options_set(zeq_handle_t handle, uint32_t opcode, int options)
{
    endpoint_c* endpoint = find_endpoint(handle);
    return outcome(endpoint ? endpoint->set_options(opcode, options) : EBADF);
}

bool zeq_is_response(zeq_ref_t ref)
{
    return ref->head.kind != frame_kind::request;
}

bool zeq_has_more(zeq_ref_t ref)
{
    return ref->head.kind == frame_kind::response_with_more;
}

uint32_t zeq_rr_token_get(zeq_ref_t ref)
{
    return ref->head.token;
}

uint32_t zeq_opc_get(zeq_ref_t ref)
{
    return ref->head.opcode;
}

int zeq_status_get(zeq_ref_t ref)
{
    return ref->status;
}

void* zeq_payload_get(zeq_ref_t ref)
{
    return ref->payload.empty() ? nullptr : ref->payload.data();
}

size_t zeq_payload_size(zeq_ref_t ref)
{
    return ref->payload.size();
}

uid_t zeq_sender_uid(zeq_ref_t ref)
{
    return ref->uid;
}

pid_t zeq_sender_pid(zeq_ref_t ref)
{
    return ref->pid;
}

bool zeq_sender_has_group(zeq_ref_t ref, gid_t group)
{
    // A message without a group list belongs to no group.
    return ref->groups && std::ranges::find(*ref->groups, group) != ref->groups->end();
}

int zeq_errno_get()
{
    return g_error;
}
