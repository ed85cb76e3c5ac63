// What another user does to the access points of the transport: asks and never reads the
// answers. Only root can become another user, so only root has these tests.

#include "cli_tirel/daemon/protocol.h"
#include "platform/system/root.h"
#include "platform/system/users.h"
#include "platform/values/text.h"
#include "tests/faults/faults.h"

#include <chrono>

#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace testing;
using namespace std::chrono_literals;

namespace {

/// A member of the switch's users whom no account of the host has.
constexpr uid_t MEMBER = 4245;

bool become(uid_t user, const std::vector<gid_t>& groups)
{
    return setgroups(groups.size(), groups.data()) == 0 && setgid(user) == 0 && setuid(user) == 0;
}

unique_fd_c connected_to(const std::string& path)
{
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    set_text_field(address.sun_path, path);
    unique_fd_c made(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connect(made.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return {};
    return made;
}

TEST(access_points, hold_no_more_answers_than_a_peer_may_leave_unread)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    const test_switch_c sw;
    const gid_t users = *cli_users_group();
    const zeq_binding_c own(ZEQ_SAP_ANY, "owner");
    const auto table_is_served = [&] {
        return zeq_request(own.get(), ZEQ_SAP_SHELL_DAEMON, QELD_GET_INTERFACE_TABLE, "", 60s);
    };
    const auto table = table_is_served();
    ASSERT_NE(table, nullptr);

    // A member who asks for the table again and again on a few connections, each far below what
    // one connection could hold, and reads nothing: together they hold more than one user may.
    constexpr size_t connections = 16, unread_bound = size_t{32} << 20;
    struct frame_head_t {
        uint32_t length, kind, opcode, token;
    };
    const size_t answer = sizeof(frame_head_t) + zeq_payload_size(table.get());
    const size_t each = unread_bound * 5 / 4 / answer / connections + 1;
    const std::string daemon =
        cli_host_path("/var/run/zeq/" + std::to_string(ZEQ_SAP_SHELL_DAEMON));
    child_process_c member([&] {
        if (!become(MEMBER, {users}))
            return 2;
        std::vector<unique_fd_c> sockets;
        std::vector<pollfd> watched;
        for (size_t made = 0; made < connections; ++made) {
            unique_fd_c socket = connected_to(daemon);
            if (!socket)
                return 3;
            for (uint32_t token = 1; token <= each; ++token) {
                const frame_head_t request{0, 1, QELD_GET_INTERFACE_TABLE, token};
                if (!cli_write_all(socket.get(),
                                   {reinterpret_cast<const char*>(&request), sizeof request}))
                    return 4;
            }
            watched.push_back({socket.get(), POLLRDHUP, 0});
            sockets.push_back(std::move(socket));
        }
        // The service drops one of them, which ends it from its side.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (poll(watched.data(), watched.size(), 100) > 0)
                return 0;
        }
        return 1;
    });
    EXPECT_EQ(member.wait(), 0);
    EXPECT_NE(table_is_served(), nullptr);
}

} // namespace
