#pragma once

// Messages as frames on one stream socket. Only platform/transport uses this.

#include "platform/system/files.h"
#include "platform/transport/zeq.h"

#include <deque>
#include <memory>
#include <vector>

namespace zeq {

enum class frame_kind : uint32_t { request = 1, response = 2, response_with_more = 3 };

struct frame_head_t {
    uint32_t length; ///< of the payload that follows
    frame_kind kind;
    uint32_t opcode;
    uint32_t token;
};
static_assert(sizeof(frame_head_t) == 16);

} // namespace zeq

struct zeq_message_t {
    zeq::frame_head_t head{};
    std::string payload = {};
    int status = 0;
    uint64_t connection = 0; ///< the way back
    uid_t uid = static_cast<uid_t>(-1);
    pid_t pid = 0;
    /// The sender's groups, its own first, as they were when it connected.
    std::shared_ptr<const std::vector<gid_t>> groups = {};
};

namespace zeq {

/// Never waits: what the socket does not take at once is kept for `flush`. An int result is 0, or
/// the error that has ended the connection; but for ENOMEM from `write`, which sends nothing of a
/// frame that finds no memory, and leaves the connection as it was.
class connection_c {
public:
    connection_c(uint64_t id, unique_fd_c socket);

    uint64_t id() const { return m_id; }
    int fd() const { return m_socket.get(); }
    size_t backlog() const { return m_output.size() - m_written; }

    uid_t uid() const { return m_uid; }
    /// Whether the peer held the group, as its own or a further one, when it connected.
    bool has_group(gid_t group) const;
    /// The bytes of a frame that is not yet whole.
    size_t held() const { return m_input.size(); }

    int write(const frame_head_t& head, const void* payload);
    int flush();
    /// Reads once and appends the messages that are then whole; EAGAIN when nothing had come.
    /// ENOBUFS when more than `room` bytes would then be held, or no memory is left for them.
    int read(std::vector<zeq_message_ptr>& messages, size_t room);

    zeq_sap_t destination = 0;        ///< 0 when the peer made the connection
    std::deque<frame_head_t> awaited; ///< our requests that it has yet to answer
    bool watched_for_room = false;
    bool counted = false;      ///< among its peer's connections
    size_t counted_bytes = 0;  ///< of `held()`, as its peer's use last counted them
    size_t counted_unread = 0; ///< of `backlog()`, likewise

private:
    int take_frames(std::string_view& bytes, std::vector<zeq_message_ptr>& messages) const;
    /// Appends what has come to the beginning of a frame, in room for at most the whole frame.
    void keep(std::string_view bytes);

    uint64_t m_id;
    unique_fd_c m_socket;
    uid_t m_uid = static_cast<uid_t>(-1);
    pid_t m_pid = 0;
    std::shared_ptr<const std::vector<gid_t>> m_groups;
    std::string m_input; ///< the beginning of a frame
    std::string m_output;
    size_t m_written = 0;
};

} // namespace zeq
