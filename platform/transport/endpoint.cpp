#include "platform/transport/endpoint.h"

#include "platform/log/syslog.h"
#include "platform/system/root.h"
#include "platform/system/users.h"
#include "platform/system/wrq.h"
#include "platform/transport/address.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace zeq {
namespace {

// What an epoll event stands for; higher numbers are connections.
constexpr uint64_t LISTENER = 0;
constexpr uint64_t QUEUE_EVENT = 1;
constexpr uint64_t RESUME_TIMER = 2;
uint64_t g_last_connection = RESUME_TIMER;

/// Beyond this a subscriber misses notifications.
constexpr size_t NOTIFICATION_BACKLOG_LIMIT = size_t{1} << 20;
constexpr std::chrono::seconds SEND_TIMEOUT{30};

/// How long the listener rests when no descriptor is left for a new connection.
constexpr std::chrono::milliseconds ACCEPT_PAUSE{100};
/// Connections taken at once, before the connections that are there already are served.
constexpr int ACCEPTS_AT_ONCE = 16;

// What a connection may cost the process is what its peer has sent, within these bounds. Beyond
// them connections are refused or dropped, and all others are served on.
struct peer_bounds_t {
    size_t connections;
    size_t bytes;  ///< of frames not yet whole
    size_t unread; ///< bytes of what we have written and the peer has yet to read
};
constexpr size_t LARGEST_FRAME = sizeof(frame_head_t) + ZEQ_MAX_PAYLOAD;
/// Each user but the service's. A shell keeps one connection to each service it speaks to, so
/// this is a few dozen shells; two frames of the largest size may be on their way at once, each
/// way: a shell reads its answers as they come.
constexpr peer_bounds_t USER_BOUNDS{32, 2 * LARGEST_FRAME, 2 * LARGEST_FRAME};
/// The users of the switch but the service's, all together: no crowd of them can take it all.
constexpr peer_bounds_t USERS_BOUNDS{256, 4 * LARGEST_FRAME, 4 * LARGEST_FRAME};
/// The service's user and the superuser, whose are the components and the switch's own shells.
/// They are not counted among the users, so that the users together cannot lock them out.
constexpr peer_bounds_t SERVICE_BOUNDS{1024, 8 * LARGEST_FRAME, 8 * LARGEST_FRAME};

const peer_bounds_t& bounds_of(uid_t uid)
{
    return cli_is_service_user(uid) ? SERVICE_BOUNDS : USER_BOUNDS;
}

/// A descriptor that is given up where no other is left.
unique_fd_c open_reserve()
{
    return above_standard_streams(open("/dev/null", O_RDONLY | O_CLOEXEC));
}

size_t left(size_t bound, size_t used)
{
    return bound > used ? bound - used : 0;
}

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
    m_peers.clear();
    m_users = {};
    m_strangers_told.clear();
    m_resume_timer.reset();
    m_reserve.reset();
    m_told_of_descriptors = false;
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
    if (!m_resume_timer && !(m_resume_timer = above_standard_streams(
                                 timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))))
        return errno;
    if (!m_reserve && !(m_reserve = open_reserve()))
        return errno;
    // Dynamic access points wrap around, so one may still be in use, and another user may have
    // put something at any name of ours: those are passed over, once round.
    for (size_t tried = 1; !(m_listener = listen_at(m_sap)); ++tried) {
        if (errno != EADDRINUSE || !is_dynamic(m_sap))
            return errno;
        if (tried == DYNAMIC_SAPS_OF_A_PROCESS) {
            cli_syslog(LOG_ERR, "Every access point of process %d is taken by others",
                       static_cast<int>(getpid()));
            return EADDRINUSE;
        }
        m_sap = new_dynamic_sap();
    }
    watch(EPOLL_CTL_ADD, m_resume_timer.get(), RESUME_TIMER, EPOLLIN);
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
    // Anyone may name an access point of theirs among the subscribers, as many as they like.
    if (const int error = admit(connection)) {
        lose(connection, error);
        errno = error;
        return nullptr;
    }
    return &connection;
}

void endpoint_c::lose(connection_c& connection, int error)
{
    count(connection, 0, false);
    for (const frame_head_t& request : connection.awaited)
        m_queue.emplace_back(new zeq_message_t{
            .head = {0, frame_kind::response, request.opcode, request.token}, .status = error});
    watch(EPOLL_CTL_DEL, connection.fd(), connection.id(), 0);
    m_connections.erase(connection.id());
}

/// On failure the connection is gone, but where the frame found no memory (ENOMEM).
int endpoint_c::write(connection_c& connection, const frame_head_t& head, const void* payload)
{
    int error = has_room_to_write(connection, sizeof head + head.length)
                    ? connection.write(head, payload)
                    : ENOBUFS;
    count(connection, connection.held(), connection.counted);
    // A frame that found no memory fails alone.
    if (error == ENOMEM)
        return error;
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
        if (connection && connection->backlog() > NOTIFICATION_BACKLOG_LIMIT) {
            connection->flush();
            count(*connection, connection->held(), connection->counted);
        } else if (send(subscriber, head, payload, false) == ECONNREFUSED) {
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
    const int error = connection.read(m_arrivals, room_for(connection));
    count(connection, connection.held(), connection.counted);
    if (error == ENOBUFS)
        tell_refusal(m_peers[connection.uid()],
                     "Connections of user %u are dropped where their frames not yet whole would "
                     "hold more than %zu bytes",
                     connection.uid(), bounds_of(connection.uid()).bytes);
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
    const int ready = epoll_wait(handle(), events, std::size(events), timeout_ms);
    const int wait_error = errno;
    wrq_after_yield();
    if (ready < 0)
        return wait_error;

    for (const epoll_event& event : std::span(events, ready)) {
        connection_c* connection = find(event.data.u64);
        if (event.data.u64 == QUEUE_EVENT) {
            // It is there for those who poll the handle, and must not keep us from waiting.
            eventfd_t ignored = 0;
            eventfd_read(m_queue_event.get(), &ignored);
            m_queue_signalled = false;
        } else if (event.data.u64 == LISTENER) {
            accept_waiting();
        } else if (event.data.u64 == RESUME_TIMER) {
            resume_accepting();
        } else if (connection) {
            // A failed write shows as the end of the input, after what is still to be read.
            if ((event.events & EPOLLOUT) && connection->flush() == 0) {
                count(*connection, connection->held(), connection->counted);
                watch_for_room(*connection);
            }
            if (const int error = read(*connection); error != 0 && error != EAGAIN)
                lose(*connection, error);
        }
    }
    return 0;
}

void endpoint_c::accept_waiting()
{
    // A peer that connects as fast as we accept must not keep the others waiting: what is left
    // is taken after they have been served, since the listener stays readable.
    for (int taken = 0; m_listener && taken < ACCEPTS_AT_ONCE; ++taken) {
        unique_fd_c socket = above_standard_streams(
            accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pause_accepting(errno);
            else if (errno == EAGAIN)
                m_told_of_descriptors = false;
            else if (errno == ECONNABORTED || errno == EINTR)
                continue;
            return;
        }
        connection_c& accepted = adopt(std::move(socket));
        if (const int error = admit(accepted))
            lose(accepted, error);
        else if (const int error = read(accepted); error != 0 && error != EAGAIN)
            lose(accepted, error);
    }
}

void endpoint_c::pause_accepting(int error)
{
    // The listener stays readable while connections wait, so it would wake us at once, for ever.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(ACCEPT_PAUSE);
    const itimerspec once{
        {0, 0},
        {static_cast<time_t>(seconds.count()),
         static_cast<long>(std::chrono::nanoseconds(ACCEPT_PAUSE - seconds).count())}};
    watch(EPOLL_CTL_DEL, m_listener.get(), LISTENER, 0);
    timerfd_settime(m_resume_timer.get(), 0, &once, nullptr);
    if (std::exchange(m_told_of_descriptors, true))
        return;
    // Writing to the log takes a descriptor too.
    m_reserve.reset();
    cli_syslog(LOG_WARNING, "New connections to access point %u wait: %s", m_sap,
               std::strerror(error));
    m_reserve = open_reserve();
}

void endpoint_c::resume_accepting()
{
    uint64_t expirations = 0;
    if (::read(m_resume_timer.get(), &expirations, sizeof expirations) <= 0)
        return;
    watch(EPOLL_CTL_ADD, m_listener.get(), LISTENER, EPOLLIN);
    accept_waiting();
}

int endpoint_c::admit(connection_c& connection)
{
    const uid_t uid = connection.uid();
    const bool service = cli_is_service_user(uid);
    // Whom the kernel names, as it was when the peer connected; not what its messages say.
    if (!cli_is_switch_user(uid, [&](gid_t group) { return connection.has_group(group); })) {
        if (m_strangers_told.insert(uid).second)
            cli_syslog(LOG_WARNING,
                       "Connections of user %u, who is no user of the switch, are "
                       "refused",
                       static_cast<unsigned>(uid));
        return ECONNREFUSED;
    }
    // Those that we make are bounded as those that are made to us, and apart from them.
    const bool ours = connection.destination != 0;
    const auto made = ours ? &peer_use_t::reached : &peer_use_t::connections;
    const auto found = m_peers.find(uid);
    if (found != m_peers.end() && found->second.*made >= bounds_of(uid).connections) {
        tell_refusal(found->second,
                     ours ? "Connections to user %u beyond %zu are not made"
                          : "Connections of user %u beyond %zu are refused",
                     uid, bounds_of(uid).connections);
        return ours ? ENOBUFS : ECONNREFUSED;
    }
    if (!service && m_users.*made >= USERS_BOUNDS.connections) {
        tell_refusal(m_users,
                     ours ? "Connections to user %u are not made beyond %zu to all users"
                          : "Connections of user %u are refused beyond %zu of all users",
                     uid, USERS_BOUNDS.connections);
        return ours ? ENOBUFS : ECONNREFUSED;
    }
    count(connection, connection.held(), true);
    return 0;
}

bool endpoint_c::has_room_to_write(connection_c& connection, size_t bytes)
{
    const uid_t uid = connection.uid();
    const auto found = m_peers.find(uid);
    const size_t unread = found == m_peers.end() ? 0 : found->second.unread;
    const bool service = cli_is_service_user(uid);
    if (unread + bytes <= bounds_of(uid).unread &&
        (service || m_users.unread + bytes <= USERS_BOUNDS.unread))
        return true;
    tell_refusal(m_peers[uid],
                 "Connections of user %u are dropped where the answers that it has not read "
                 "would hold more than %zu bytes",
                 uid, bounds_of(uid).unread);
    return false;
}

size_t endpoint_c::room_for(const connection_c& connection) const
{
    const uid_t uid = connection.uid();
    const auto found = m_peers.find(uid);
    const size_t others =
        found == m_peers.end() ? 0 : found->second.bytes - connection.counted_bytes;
    size_t room = left(bounds_of(uid).bytes, others);
    if (!cli_is_service_user(uid))
        room = std::min(room, left(USERS_BOUNDS.bytes, m_users.bytes - connection.counted_bytes));
    return room;
}

void endpoint_c::count(connection_c& connection, size_t bytes, bool counted)
{
    const uid_t uid = connection.uid();
    const auto made = connection.destination != 0 ? &peer_use_t::reached : &peer_use_t::connections;
    const size_t unread = counted ? connection.backlog() : 0;
    peer_use_t& peer = m_peers[uid];
    for (peer_use_t* use : {&peer, cli_is_service_user(uid) ? nullptr : &m_users}) {
        if (!use)
            continue;
        use->bytes = use->bytes - connection.counted_bytes + bytes;
        use->unread = use->unread - connection.counted_unread + unread;
        use->*made = use->*made - connection.counted + counted;
    }
    connection.counted_bytes = bytes;
    connection.counted_unread = unread;
    connection.counted = counted;
    // A peer that holds nothing is forgotten, and a new refusal is told again.
    const auto idle = [](const peer_use_t& use) {
        return use.connections == 0 && use.reached == 0 && use.bytes == 0 && use.unread == 0;
    };
    if (idle(peer))
        m_peers.erase(uid);
    if (idle(m_users))
        m_users.told = false;
}

void endpoint_c::tell_refusal(peer_use_t& use, const char* format, uid_t uid, size_t bound) const
{
    if (!std::exchange(use.told, true))
        cli_syslog(LOG_WARNING, format, static_cast<unsigned>(uid), bound);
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
