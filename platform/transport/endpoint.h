#pragma once

// What stands behind a handle. Only platform/transport uses this.

#include "platform/transport/connection.h"

#include <atomic>
#include <map>
#include <set>

namespace zeq {

/// Messages that the process has handed to its connections.
extern std::atomic<uint64_t> g_messages_written;

/// An access point with its connections, all watched by one epoll descriptor: the handle. An int
/// result is 0 or an errno value.
class endpoint_c {
public:
    explicit endpoint_c(zeq_sap_t sap);
    ~endpoint_c();
    endpoint_c(const endpoint_c&) = delete;
    endpoint_c& operator=(const endpoint_c&) = delete;

    zeq_handle_t handle() const { return m_epoll.get(); }
    zeq_sap_t sap() const { return m_sap; }

    int listen();
    int options(uint32_t opcode) const;
    int set_options(uint32_t opcode, int options);

    /// A request with a token is awaited from then on.
    int send(zeq_sap_t destination, const frame_head_t& head, const void* payload, bool may_wait);
    void publish(const frame_head_t& head, const void* payload);
    int reply(const zeq_message_t& request, const frame_head_t& head, const void* payload);
    ssize_t backlog(uint64_t connection) const;

    int receive(zeq_message_ptr& message, const zeq_recv_options_t& options);
    void forget(uint32_t token);

    /// In a forked child: lets go of all that is the parent's, and keeps the handle's number.
    void start_afresh();

private:
    connection_c* find(uint64_t id);
    connection_c* find_or_connect(zeq_sap_t destination);
    connection_c& adopt(unique_fd_c socket);
    void watch(int operation, int fd, uint64_t id, uint32_t events) const;
    void watch_for_room(connection_c& connection) const;

    /// What the connections of one user, or of all but the service's users, hold.
    struct peer_use_t {
        size_t connections = 0; ///< that it has made
        size_t reached = 0;     ///< that we have made to its access points
        size_t bytes = 0;       ///< of frames not yet whole
        size_t unread = 0;      ///< of what we have written and it has yet to read
        bool told = false;      ///< a refusal is in the log
    };
    void accept_waiting();
    void pause_accepting(int error);
    void resume_accepting();
    /// Counts a connection, made by either side; or refuses it, with the error that it is lost
    /// with, to a peer that is no user of the switch or is at its bound.
    int admit(connection_c& connection);
    /// Whether the peer's answers that it has not read leave room for that many bytes more.
    bool has_room_to_write(connection_c& connection, size_t bytes);
    /// How many bytes of a frame not yet whole the connection may hold.
    size_t room_for(const connection_c& connection) const;
    /// Brings its peer's use up to date with what the connection now holds.
    void count(connection_c& connection, size_t bytes, bool counted);
    void tell_refusal(peer_use_t& use, const char* format, uid_t uid, size_t bound) const;

    int write(connection_c& connection, const frame_head_t& head, const void* payload);
    int wait_until_written(uint64_t id);
    /// Waits for events and handles them; EINTR when a signal came first.
    int pump(int timeout_ms);
    int read(connection_c& connection);
    bool accepts(connection_c& connection, const zeq_message_t& message) const;
    void lose(connection_c& connection, int error);
    void signal_queue();

    unique_fd_c m_epoll;
    zeq_sap_t m_sap;
    unique_fd_c m_listener;
    // Made with the listener, since no descriptor may be left when they are needed.
    unique_fd_c m_resume_timer;
    unique_fd_c m_reserve;
    bool m_told_of_descriptors = false;
    std::map<uid_t, peer_use_t> m_peers;
    peer_use_t m_users;
    std::set<uid_t> m_strangers_told; ///< whose refusal is in the log
    std::map<uint64_t, connection_c> m_connections;
    std::map<uint32_t, int> m_options;
    std::deque<zeq_message_ptr> m_queue;
    std::vector<zeq_message_ptr> m_arrivals;
    unique_fd_c m_queue_event; ///< keeps the handle readable while messages are queued
    bool m_queue_signalled = false;
};

} // namespace zeq
