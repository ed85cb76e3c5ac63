/*
 * Times a fixed-size message on its way through a relay process to an echo process and back. Two
 * socket pairs link the three processes, and each exchange waits for its reply before the next
 * begins, so one message is in flight at a time.
 */
#include "bench/round_trip.h"

#include "platform/system/files.h"
#include "tests/support/temp_root.h"

#include <sys/socket.h>
#include <unistd.h>

namespace {

struct link_t {
    link_t()
    {
        int ends[2];
        // Packets keep their bounds, so one read takes one whole message.
        require(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) == 0, "cannot make sockets");
        near.reset(ends[0]);
        far.reset(ends[1]);
    }

    unique_fd_c near, far;
};

using message_t = char[256];

bool put(const unique_fd_c& to, const message_t& message)
{
    // An error and a short count both give false.
    return write(to.get(), message, sizeof message) == sizeof message;
}

bool take(const unique_fd_c& from, message_t& message)
{
    return read(from.get(), message, sizeof message) == sizeof message;
}

} // namespace

cost_t bare_round_trip(size_t count)
{
    // Made before the children, which inherit the ends they use.
    const link_t first, second;
    message_t message{};
    const child_process_c relay([&] {
        while (take(first.far, message) && put(second.near, message) &&
               take(second.near, message) && put(first.far, message)) {
        }
        return 0;
    });
    const child_process_c echo([&] {
        while (take(second.far, message) && put(second.far, message)) {
        }
        return 0;
    });
    const auto exchange = [&] {
        for (size_t i = 0; i < count; ++i)
            if (!put(first.near, message) || !take(first.near, message))
                require(false, "a bare round trip failed");
    };
    // The two processes still run, so their processor time is counted only because they are named
    // here.
    return cost_of(exchange, {relay.pid(), echo.pid()}) / count;
}
