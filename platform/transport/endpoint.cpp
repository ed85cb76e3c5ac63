#include "platform/transport/endpoint.h"

#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/transport/address.h"

#include <algorithm>
#include <atomic>
#include <span>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zeq {
namespace {

// What an epoll event stands for; higher numbers are connections.
constexpr uint64_t LISTENER = 0;
constexpr uint64_t QUEUE_EVENT = 1;
uint64_t g_last_connection = QUEUE_EVENT;

/// A peer that leaves this much unread is cut off, which it learns as a lost connection.
constexpr size_t BACKLOG_LIMIT = size_t{128} << 20;
/// Beyond this a subscriber misses notifications.
constexpr size_t NOTIFICATION_BACKLOG_LIMIT = size_t{1} << 20;
constexpr std::chrono::seconds SEND_TIMEOUT{30};

} // namespace

std::atomic<uint64_t> g_messages_written{0};

endpoint_c::endpoint_c(zeq_sap_t sap)
    : m_epoll(above_standard_streams(epoll_create1(EPOLL_CLOEXEC))),
      m_sap(sap == ZEQ_SAP_ANY ? new_dynamic_sap() : sap)
{
}

endpoint_c::~endpoint_c()
{
    for (const auto& [opcode, options] : m_options)
        if (options & ZEQ_OPTION_SUBSCRIBE)
            remove_subscriber(opcode, m_sap);
    if (m_listener)
        remove_access_point(m_sap);
}

void endpoint_c::start_afresh()
{
    m_connections.clear();
    m_options.clear();
    m_queue.clear();
    m_listener.reset();
    m_queue_event.reset();
    m_queue_signalled = false;
    m_sap = new_dynamic_sap();
    if (const unique_fd_c own{epoll_create1(EPOLL_CLOEXEC)})
        dup3(own.get(), handle(), O_CLOEXEC);
}

int endpoint_c::listen()
{
    if (m_listener)
        return 0;
    // Dynamic access points wrap around, so one may still be in use.
    while (!(m_listener = listen_at(m_sap))) {
        if (errno != EADDRINUSE || !is_dynamic(m_sap))
            return errno;
        m_sap = new_dynamic_sap();
    }
    watch(EPOLL_CTL_ADD, m_listener.get(), LISTENER, EPOLLIN);
    return 0;
}

int endpoint_c::options(uint32_t opcode) const
{
    const auto found = m_options.find(opcode);
    return found == m_options.end() ? 0 : found->second;
}

int endpoint_c::set_options(uint32_t opcode, int options)
{
    if (!(options & ZEQ_OPTION_SUBSCRIBE))
        remove_subscriber(opcode, m_sap);
    else if (const int error = listen())
        return error;
    else if (!add_subscriber(opcode, m_sap))
        return errno;
    m_options[opcode] = options;
    return 0;
}

void endpoint_c::watch(int operation, int fd, uint64_t id, uint32_t events) const
{
    epoll_event event{events, {.u64 = id}};
    epoll_ctl(handle(), operation, fd, &event);
}

void endpoint_c::watch_for_room(connection_c& connection) const
{
    const bool wanted = connection.backlog() > 0;
    if (std::exchange(connection.watched_for_room, wanted) != wanted)
        watch(EPOLL_CTL_MOD, connection.fd(), connection.id(),
              wanted ? EPOLLIN | EPOLLOUT : EPOLLIN);
}

connection_c* endpoint_c::find(uint64_t id)
{
    const auto found = m_connections.find(id);
    return found == m_connections.end() ? nullptr : &found->second;
}

connection_c& endpoint_c::adopt(unique_fd_c socket)
{
    const uint64_t id = ++g_last_connection;
    watch(EPOLL_CTL_ADD, socket.get(), id, EPOLLIN);
    return m_connections.try_emplace(id, id, std::move(socket)).first->second;
}

connection_c* endpoint_c::find_or_connect(zeq_sap_t destination)
{
    for (auto& [id, connection] : m_connections)
        if (connection.destination == destination)
            return &connection;
    unique_fd_c socket = connect_to(destination);
    if (!socket)
        return nullptr;
    connection_c& connection = adopt(std::move(socket));
    connection.destination = destination;
    return &connection;
}

void endpoint_c::lose(connection_c& connection, int error)
{
    for (const frame_head_t& request : connection.awaited)
        m_queue.emplace_back(new zeq_message_t{
            .head = {0, frame_kind::response, request.opcode, request.token}, .status = error});
    watch(EPOLL_CTL_DEL, connection.fd(), connection.id(), 0);
    m_connections.erase(connection.id());
}

/// On failure the connection is gone.
int endpoint_c::write(connection_c& connection, const frame_head_t& head, const void* payload)
{
    int error = connection.backlog() > BACKLOG_LIMIT ? ENOBUFS : connection.write(head, payload);
    if (error == 0) {
        g_messages_written.fetch_add(1, std::memory_order_relaxed);
        watch_for_room(connection);
        return 0;
    }
    // What the peer sent before it went still counts.
    while (error != ENOBUFS && read(connection) == 0) {
    }
    lose(connection, error);
    signal_queue();
    return error;
}

int endpoint_c::wait_until_written(uint64_t id)
{
    const cli_duration_t deadline = cli_clock_now() + SEND_TIMEOUT;
    int error = 0;
    for (connection_c* connection; (connection = find(id)) && connection->backlog() > 0;) {
        if (const int timeout = cli_poll_timeout(deadline))
            pump(timeout);
        else
            lose(*connection, error = ENOBUFS);
    }
    signal_queue();
    return find(id) || error ? error : ECONNRESET;
}

int endpoint_c::send(zeq_sap_t destination, const frame_head_t& head, const void* payload,
                     bool may_wait)
{
    // A kept connection may lead to a peer that has restarted since: then a new one is tried.
    int error = 0;
    for (int attempt = 0; attempt < 2 && error != ENOBUFS; ++attempt) {
        connection_c* connection = find_or_connect(destination);
        if (!connection)
            return errno == EAGAIN ? ENOBUFS : errno;
        if ((error = write(*connection, head, payload)))
            continue;
        if (head.token != 0)
            connection->awaited.push_back(head);
        if (!may_wait || connection->backlog() == 0)
            return 0;
        // A request that is lost from here on says so by its response.
        error = wait_until_written(connection->id());
        return head.token != 0 ? 0 : error;
    }
    return error;
}

void endpoint_c::publish(const frame_head_t& head, const void* payload)
{
    for (const zeq_sap_t subscriber : subscribers_of(head.opcode)) {
        connection_c* connection = find_or_connect(subscriber);
        if (connection && connection->backlog() > NOTIFICATION_BACKLOG_LIMIT)
            connection->flush();
        else if (send(subscriber, head, payload, false) == ECONNREFUSED) {
            remove_subscriber(head.opcode, subscriber);
            if (is_dynamic(subscriber))
                remove_access_point(subscriber);
        }
    }
}

int endpoint_c::reply(const zeq_message_t& request, const frame_head_t& head, const void* payload)
{
    connection_c* connection = find(request.connection);
    return connection ? write(*connection, head, payload) : ECONNRESET;
}

ssize_t endpoint_c::backlog(uint64_t connection) const
{
    const auto found = m_connections.find(connection);
    return found == m_connections.end() ? -1 : static_cast<ssize_t>(found->second.backlog());
}

bool endpoint_c::accepts(connection_c& connection, const zeq_message_t& message) const
{
    if (message.head.kind == frame_kind::request) {
        const int set = options(message.head.opcode);
        return !(set & ZEQ_OPTION_SUBSCRIBE) || (set & ZEQ_OPTION_ANY_SENDER) ||
               cli_is_service_user(message.uid);
    }
    // Only the peer that was asked can answer.
    const auto request =
        std::ranges::find(connection.awaited, message.head.token, &frame_head_t::token);
    if (request == connection.awaited.end())
        return false;
    if (message.head.kind == frame_kind::response)
        connection.awaited.erase(request);
    return true;
}

int endpoint_c::read(connection_c& connection)
{
    const int error = connection.read(m_arrivals);
    for (zeq_message_ptr& message : m_arrivals)
        if (accepts(connection, *message))
            m_queue.push_back(std::move(message));
    m_arrivals.clear();
    return error;
}

int endpoint_c::pump(int timeout_ms)
{
    epoll_event events[32];
    wrq_before_yield();
    const int count = epoll_wait(handle(), events, std::size(events), timeout_ms);
    const int wait_error = errno;
    wrq_after_yield();
    if (count < 0)
        return wait_error;

    for (const epoll_event& event : std::span(events, count)) {
        connection_c* connection = find(event.data.u64);
        if (event.data.u64 == QUEUE_EVENT) {
            // It is there for those who poll the handle, and must not keep us from waiting.
            eventfd_t ignored = 0;
            eventfd_read(m_queue_event.get(), &ignored);
            m_queue_signalled = false;
        } else if (event.data.u64 == LISTENER) {
            while (unique_fd_c socket = above_standard_streams(
                       accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC))) {
                connection_c& accepted = adopt(std::move(socket));
                if (const int error = read(accepted); error != 0 && error != EAGAIN)
                    lose(accepted, error);
            }
        } else if (connection) {
            // A failed write shows as the end of the input, after what is still to be read.
            if ((event.events & EPOLLOUT) && connection->flush() == 0)
                watch_for_room(*connection);
            if (const int error = read(*connection); error != 0 && error != EAGAIN)
                lose(*connection, error);
        }
    }
    return 0;
}

void endpoint_c::signal_queue()
{
    const bool wanted = !m_queue.empty();
    if (std::exchange(m_queue_signalled, wanted) == wanted)
        return;
    if (!m_queue_event) {
        m_queue_event = above_standard_streams(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        watch(EPOLL_CTL_ADD, m_queue_event.get(), QUEUE_EVENT, EPOLLIN);
    }
    eventfd_t ignored = 0;
    wanted ? eventfd_write(m_queue_event.get(), 1) : eventfd_read(m_queue_event.get(), &ignored);
}

int endpoint_c::receive(zeq_message_ptr& message, const zeq_recv_options_t& options)
{
    const auto wanted = [token = options.token](const zeq_message_ptr& queued) {
        return token == 0 ||
               (queued->head.token == token && queued->head.kind != frame_kind::request);
    };
    const cli_duration_t deadline =
        options.timeout ? cli_clock_now() + *options.timeout : cli_duration_t::max();

    int error = 0;
    for (bool expired = false; error == 0;) {
        if (const auto found = std::ranges::find_if(m_queue, wanted); found != m_queue.end()) {
            message = std::move(*found);
            m_queue.erase(found);
            break;
        }
        const int timeout = options.timeout ? cli_poll_timeout(deadline) : -1;
        error = std::exchange(expired, timeout == 0) ? ETIMEDOUT : pump(timeout);
        if (error == EINTR && !options.interruptible)
            error = 0;
    }
    signal_queue();
    return error;
}

void endpoint_c::forget(uint32_t token)
{
    for (auto& [id, connection] : m_connections)
        std::erase_if(connection.awaited, [&](const auto& head) { return head.token == token; });
    std::erase_if(m_queue, [&](const zeq_message_ptr& queued) {
        return queued->head.token == token && queued->head.kind != frame_kind::request;
    });
    signal_queue();
}

} // namespace zeq
