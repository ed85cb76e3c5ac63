#pragma once

// The message transport between the processes of one switch: Unix-domain sockets, no broker.
//
// A handle is a descriptor that polls readable when there may be a message. In a forked child it
// stays usable for sending requests, but the access point and all that was under way stay with the
// parent. Failures give -1, with the reason in `zeq_errno_get`:
//
//   ECONNREFUSED  nobody has the access point     ECONNRESET  the peer went away before replying
//   ETIMEDOUT     nothing came in time            EBADMSG     a message was cut or malformed
//   EMSGSIZE      the payload is too long         ENOBUFS     the peer has stopped reading
//
// Threads that use the transport hold the process lock, which it releases while it waits; only one
// of them may wait on a handle.

#include "platform/system/clock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <sys/types.h>

using zeq_handle_t = int;
using zeq_sap_t = int32_t;

struct zeq_message_t;
using zeq_ref_t = zeq_message_t*;

/// For `zeq_bind`: an access point of the transport's choice.
constexpr zeq_sap_t ZEQ_SAP_ANY = -1;
/// As a destination: every handle that subscribes to the opcode.
constexpr zeq_sap_t ZEQ_SAP_SUBSCRIBERS = 0;
constexpr zeq_sap_t ZEQ_SAP_SHELL_DAEMON = 37;
constexpr zeq_sap_t ZEQ_SAP_CLI_SERVER = 297;

constexpr size_t ZEQ_MAX_PAYLOAD = size_t{16} << 20;

/// The opcode's notifications come to this handle, but only those of the switch's service user...
constexpr int ZEQ_OPTION_SUBSCRIBE = 16;
/// ...unless this is set as well.
constexpr int ZEQ_OPTION_ANY_SENDER = 32;

struct zeq_send_options_t {
    /// Queue what the peer can't take now; `zeq_recv` writes it later. For servers, which must not
    /// wait for one peer. Replies and notifications never wait.
    bool never_block = false;
};

struct zeq_recv_options_t {
    std::optional<cli_duration_t> timeout = {}; ///< none: for ever; zero: only what has come
    uint32_t token = 0;         ///< only a response to this request; all else stays queued
    bool interruptible = false; ///< a handled signal ends the wait with EINTR
};

/// A fixed access point, which only the service user can have, is reachable at once. ZEQ_SAP_ANY is
/// cheap, and good for requests and their replies; `zeq_listen` makes it reachable too.
zeq_handle_t zeq_bind(zeq_sap_t sap, const char* name);
int zeq_listen(zeq_handle_t handle);
void zeq_unbind(zeq_handle_t handle);
zeq_sap_t zeq_sap_get(zeq_handle_t handle);
/// True when a process listens at the access point.
bool zeq_sap_is_bound(zeq_sap_t sap);
/// That process, or -1.
pid_t zeq_sap_owner(zeq_sap_t sap);
/// True when the transport chose the access point for that process.
bool zeq_sap_belongs_to(zeq_sap_t sap, pid_t pid);

/// With `sent`, a request: `*sent` receives a reference that holds its token. Without, the message
/// expects no reply.
int zeq_send(zeq_handle_t handle, zeq_sap_t destination, uint32_t opcode, const void* payload,
             size_t length, zeq_ref_t* sent, const zeq_send_options_t* options = nullptr);
/// Answers a request, now or later; `more` announces a further response to the same request.
int zeq_reply(zeq_handle_t handle, zeq_ref_t request, const void* payload, size_t length,
              bool more = false);
/// A request whose peer is lost gets a response without payload and with a `zeq_status_get`; a wait
/// for its token fails with that status instead.
int zeq_recv(zeq_handle_t handle, zeq_ref_t* received, const zeq_recv_options_t* options = nullptr);
/// Gives up a request: its responses, queued or still to come, are dropped.
void zeq_forget(zeq_handle_t handle, uint32_t token);
/// Releases a sent or received reference; null is allowed.
void zeq_drop(zeq_ref_t ref);

/// Bytes of responses that the request's sender has not yet taken; -1 when it is gone.
ssize_t zeq_reply_backlog(zeq_handle_t handle, zeq_ref_t request);

/// How many messages, replies and notifications the process has sent so far.
uint64_t zeq_messages_sent();

/// False when a notification of this opcode would certainly reach nobody.
bool zeq_has_subscribers(uint32_t opcode);

int zeq_options_get(zeq_handle_t handle, uint32_t opcode);
int zeq_options_set(zeq_handle_t handle, uint32_t opcode, int options);

bool zeq_is_response(zeq_ref_t ref);
bool zeq_has_more(zeq_ref_t ref);
/// 0 for a message that expects no reply.
uint32_t zeq_rr_token_get(zeq_ref_t ref);
uint32_t zeq_opc_get(zeq_ref_t ref);
int zeq_status_get(zeq_ref_t ref);
/// Aligned for any record; null when there is none.
void* zeq_payload_get(zeq_ref_t ref);
size_t zeq_payload_size(zeq_ref_t ref);
/// Who sent it, as the kernel says.
uid_t zeq_sender_uid(zeq_ref_t ref);
pid_t zeq_sender_pid(zeq_ref_t ref);
/// Whether the sender had the group, its own or a further one, when it connected.
bool zeq_sender_has_group(zeq_ref_t ref, gid_t group);

int zeq_errno_get();
/// The status that stands for a transport error.
constexpr int zeq_error_status(int error)
{
    return static_cast<int>(0x80540000u | (static_cast<unsigned>(error) & 0xfff));
}

struct zeq_dropper_t {
    void operator()(zeq_ref_t ref) const { zeq_drop(ref); }
};
using zeq_message_ptr = std::unique_ptr<zeq_message_t, zeq_dropper_t>;

/// `zeq_recv` for an owning reference: null on failure.
zeq_message_ptr zeq_receive(zeq_handle_t handle, const zeq_recv_options_t& options = {});
/// Sends a request and waits for its one response: null on failure.
zeq_message_ptr zeq_request(zeq_handle_t handle, zeq_sap_t destination, uint32_t opcode,
                            std::string_view payload, cli_duration_t timeout);

inline std::string_view zeq_payload(zeq_ref_t ref)
{
    return {static_cast<const char*>(zeq_payload_get(ref)), zeq_payload_size(ref)};
}

/// A record's bytes, as a payload.
template <typename Record>
std::string_view zeq_bytes(const Record& record)
{
    static_assert(std::is_trivially_copyable_v<Record> && !std::is_pointer_v<Record>);
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

/// The payload as a record; null when it is too short for one.
template <typename Record>
const Record* zeq_payload_as(zeq_ref_t ref)
{
    return zeq_payload_size(ref) >= sizeof(Record) ? static_cast<Record*>(zeq_payload_get(ref))
                                                   : nullptr;
}

/// Owns a handle.
class zeq_binding_c {
public:
    zeq_binding_c(zeq_sap_t sap, const char* name) : m_handle(zeq_bind(sap, name)) {}
    ~zeq_binding_c() { zeq_unbind(m_handle); }
    zeq_binding_c(const zeq_binding_c&) = delete;
    zeq_binding_c& operator=(const zeq_binding_c&) = delete;

    zeq_handle_t get() const { return m_handle; }
    explicit operator bool() const { return m_handle > 0; }

private:
    zeq_handle_t m_handle;
};
