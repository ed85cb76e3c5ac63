#include "platform/transport/connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include <sys/socket.h>
#include <unistd.h>

namespace zeq {

connection_c::connection_c(uint64_t id, unique_fd_c socket) : m_id(id), m_socket(std::move(socket))
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return;
    m_uid = peer.uid;
    m_pid = peer.pid;
    auto groups = std::make_shared<std::vector<gid_t>>(1 + 32, peer.gid);
    for (;;) {
        size = static_cast<socklen_t>((groups->size() - 1) * sizeof(gid_t));
        if (getsockopt(fd(), SOL_SOCKET, SO_PEERGROUPS, groups->data() + 1, &size) == 0) {
            groups->resize(1 + size / sizeof(gid_t));
            break;
        }
        if (errno != ERANGE || size / sizeof(gid_t) < groups->size()) {
            groups->resize(1); // a kernel too old to tell
            break;
        }
        groups->resize(1 + size / sizeof(gid_t));
    }
    m_groups = std::move(groups);
}

bool connection_c::has_group(gid_t group) const
{
    return m_groups && std::ranges::find(*m_groups, group) != m_groups->end();
}

namespace {

/// Adds a frame to what is to be sent: all of it, or where no memory is left for it, none.
bool append_frame(std::string& output, const frame_head_t& head, const void* payload)
{
    const size_t had = output.size();
    try {
        output.append(zeq_bytes(head));
        if (head.length > 0)
            output.append(static_cast<const char*>(payload), head.length);
        return true;
    } catch (const std::bad_alloc&) {
        output.resize(had);
        return false;
    }
}

constexpr size_t READ_BLOCK_SIZE = 65536;

/// Where one read puts what it takes: not on the stack, which may be small, and made once for each
/// thread, so that a read needs no memory of its own. Where none can be had, `fallback`.
std::span<char> read_block(std::span<char> fallback)
{
    thread_local std::unique_ptr<char[]> block;
    if (!block)
        block.reset(new (std::nothrow) char[READ_BLOCK_SIZE]);
    return block ? std::span<char>(block.get(), READ_BLOCK_SIZE) : fallback;
}

} // namespace

int connection_c::write(const frame_head_t& head, const void* payload)
{
    if (!append_frame(m_output, head, payload))
        return ENOMEM;
    return flush();
}

int connection_c::flush()
{
    constexpr size_t kept_capacity = 16384;
    while (backlog() > 0) {
        const ssize_t sent = send(fd(), m_output.data() + m_written, backlog(), MSG_NOSIGNAL);
        if (sent >= 0)
            m_written += sent;
        else if (errno == EAGAIN)
            break;
        else if (errno != EINTR)
            return ECONNRESET;
    }
    if (m_written >= backlog())
        m_output.erase(0, std::exchange(m_written, 0));
    if (m_output.empty() && m_output.capacity() > kept_capacity)
        m_output.shrink_to_fit();
    return 0;
}

int connection_c::read(std::vector<zeq_message_ptr>& messages, size_t room)
{
    char little[1024];
    const std::span<char> block = read_block(little);
    const ssize_t got = TEMP_FAILURE_RETRY(recv(fd(), block.data(), block.size(), 0));
    if (got < 0 && errno == EAGAIN)
        return EAGAIN;
    if (got <= 0)
        return m_input.empty() ? ECONNRESET : EBADMSG;

    // A frame that cannot be kept ends the connection; the others' go on.
    try {
        std::string_view bytes(block.data(), got);
        if (!m_input.empty()) {
            keep(bytes);
            bytes = m_input;
        }
        const int error = take_frames(bytes, messages);
        if (bytes.size() > room)
            return ENOBUFS;
        if (bytes.size() != m_input.size() || bytes.data() != m_input.data())
            std::string(bytes).swap(m_input);
        return error;
    } catch (const std::bad_alloc&) {
        return ENOBUFS;
    }
}

void connection_c::keep(std::string_view bytes)
{
    // Doubling alone would hold twice the largest frame for one that is just over a power of two.
    const size_t needed = m_input.size() + bytes.size();
    if (needed > m_input.capacity()) {
        size_t whole = needed;
        if (frame_head_t head{}; m_input.size() >= sizeof head) {
            std::memcpy(&head, m_input.data(), sizeof head);
            whole = std::max(needed, sizeof head + size_t{head.length});
        }
        m_input.reserve(std::min(std::max(needed, 2 * m_input.capacity()), whole));
    }
    m_input.append(bytes);
}

int connection_c::take_frames(std::string_view& bytes, std::vector<zeq_message_ptr>& messages) const
{
    frame_head_t head{};
    while (bytes.size() >= sizeof head) {
        std::memcpy(&head, bytes.data(), sizeof head);
        if (head.length > ZEQ_MAX_PAYLOAD || head.kind < frame_kind::request ||
            head.kind > frame_kind::response_with_more)
            return EBADMSG;
        if (bytes.size() - sizeof head < head.length)
            break;
        messages.emplace_back(new zeq_message_t{head,
                                                std::string(bytes.substr(sizeof head, head.length)),
                                                0, m_id, m_uid, m_pid, m_groups});
        bytes.remove_prefix(sizeof head + head.length);
    }
    return 0;
}

} // namespace zeq
