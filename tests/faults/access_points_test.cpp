// What another user does to the access points of the transport: takes their names, or asks and
// never reads the answers. Only root can become another user, so only root has these tests.

#include "cli_tirel/daemon/protocol.h"
#include "cli_tparser/process/spawn.h"
#include "platform/system/root.h"
#include "platform/system/users.h"
#include "platform/values/text.h"
#include "tests/faults/faults.h"

#include <chrono>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace testing;
using namespace std::chrono_literals;

namespace {

constexpr uid_t STRANGER = 4244;
/// Members of the switch's users whom no account of the host has: this and the two after it.
constexpr uid_t MEMBER = 4245;
/// A member whom the host knows, as a shell needs.
constexpr uid_t SHELL_USER = 65534;

bool become(uid_t user, const std::vector<gid_t>& groups)
{
    return setgroups(groups.size(), groups.data()) == 0 && setgid(user) == 0 && setuid(user) == 0;
}

/// A socket that listens at the path of the host.
unique_fd_c listener_at(const std::string& path)
{
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    set_text_field(address.sun_path, path);
    unique_fd_c made(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (bind(made.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(made.get(), 8) != 0)
        return {};
    return made;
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

TEST(access_points, that_another_user_has_taken_keep_no_shell_from_starting_or_ending)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    const test_switch_c sw;
    const gid_t users = *cli_users_group();
    const std::string theirs = cli_host_path("/tmp/theirs");
    const unique_fd_c listener = listener_at(theirs);
    ASSERT_TRUE(listener);
    ASSERT_EQ(lchown(theirs.c_str(), STRANGER, STRANGER), 0);

    // The superuser removes what stands at its names; a member cannot, and goes on without one.
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member ? "a member" : "the superuser");
        // The shell starts once its lines come.
        unique_fd_c input_read, input_write, output_read, output_write;
        ASSERT_TRUE(clic_make_pipe(input_read, input_write) &&
                    clic_make_pipe(output_read, output_write));
        child_process_c shell([&] {
            pollfd lines{input_read.get(), POLLIN, 0};
            if (poll(&lines, 1, -1) != 1 || (member && !become(SHELL_USER, {users})))
                return 2;
            dup2(input_read.get(), STDIN_FILENO);
            dup2(output_write.get(), STDOUT_FILENO);
            dup2(output_write.get(), STDERR_FILENO);
            const std::string qel = program_path("qel");
            execl(qel.c_str(), "qel", nullptr);
            return 127;
        });
        input_read.reset();
        output_write.reset();
        // Each name that the shell will try: a link to a socket that answers, or a file.
        std::vector<std::string> planted;
        for (int serial = 0; serial < 256; ++serial) {
            planted.push_back(cli_host_path("/var/run/zeq/open") + '/' +
                              std::to_string(0x4000'0000 | shell.pid() << 8 | serial));
            const std::string& name = planted.back();
            if (serial % 2 == 0) {
                ASSERT_EQ(symlink(theirs.c_str(), name.c_str()), 0);
            } else {
                const unique_fd_c file(
                    open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
                ASSERT_TRUE(file);
            }
            ASSERT_EQ(lchown(name.c_str(), STRANGER, STRANGER), 0);
        }
        ASSERT_TRUE(cli_write_all(input_write.get(), "show hostname\n"));
        input_write.reset();
        const int status = shell.wait(30s);
        if (status == -1)
            shell.kill();
        const std::string printed = cli_read_all(output_read.get()).value_or("");
        for (const std::string& name : planted)
            unlink(name.c_str());
        EXPECT_EQ(status, 0) << "-1: the shell has not ended";
        EXPECT_EQ(printed, "switch\n");
    }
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

    // Members who ask for the table again and again on a few connections, each far below what
    // one connection could hold, and read nothing: one alone beyond what one user may leave
    // unread, or three, each within it, together beyond what all users may.
    constexpr size_t connections = 16, largest_frames = size_t{16} << 20;
    const struct {
        uid_t members;
        size_t bound;
    } cases[] = {{1, 2 * largest_frames}, {3, 4 * largest_frames}};
    struct frame_head_t {
        uint32_t length, kind, opcode, token;
    };
    const size_t answer = sizeof(frame_head_t) + zeq_payload_size(table.get());
    const std::string daemon =
        cli_host_path("/var/run/zeq/" + std::to_string(ZEQ_SAP_SHELL_DAEMON));
    for (const auto& [members, bound] : cases) {
        SCOPED_TRACE(members);
        const size_t each = bound * 5 / 4 / members / answer / connections + 1;
        unique_fd_c dropped_read, dropped_write, done_read, done_write;
        ASSERT_TRUE(clic_make_pipe(dropped_read, dropped_write) &&
                    clic_make_pipe(done_read, done_write));
        // Each tells when the service has dropped a connection of its, which ends it from that
        // side, and then waits until the test is done.
        const auto ask = [&](uid_t member) {
            // The test's ends of the pipes are its own.
            dropped_read.reset();
            done_write.reset();
            if (!become(member, {users}))
                return 2;
            std::vector<unique_fd_c> sockets;
            std::vector<pollfd> watched{{done_read.get(), POLLIN, 0}};
            const auto dropped = [&] { return cli_write_all(dropped_write.get(), "d"); };
            for (size_t made = 0; made < connections; ++made) {
                unique_fd_c socket = connected_to(daemon);
                if (!socket)
                    return 3;
                for (uint32_t token = 1; token <= each; ++token) {
                    const frame_head_t request{0, 1, QELD_GET_INTERFACE_TABLE, token};
                    if (send(socket.get(), &request, sizeof request, MSG_NOSIGNAL) ==
                        sizeof request)
                        continue;
                    if ((errno != EPIPE && errno != ECONNRESET) || !dropped())
                        return 4;
                    break;
                }
                watched.push_back({socket.get(), POLLRDHUP, 0});
                sockets.push_back(std::move(socket));
            }
            if (poll(watched.data(), watched.size(), -1) < 0)
                return 5;
            if (!watched[0].revents && !dropped())
                return 6;
            return poll(watched.data(), 1, -1) == 1 ? 0 : 7;
        };
        std::vector<std::unique_ptr<child_process_c>> askers;
        for (uid_t member = MEMBER; member < MEMBER + members; ++member)
            askers.push_back(
                std::make_unique<child_process_c>([&, member] { return ask(member); }));
        dropped_write.reset();
        done_read.reset();
        pollfd told{dropped_read.get(), POLLIN, 0};
        EXPECT_EQ(poll(&told, 1, 30'000), 1) << "no connection was dropped";
        done_write.reset();
        for (const auto& asker : askers)
            EXPECT_EQ(asker->wait(), 0);
    }
    EXPECT_NE(table_is_served(), nullptr);
}

} // namespace
