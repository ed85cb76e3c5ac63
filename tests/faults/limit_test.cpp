// Where a thread, memory or a descriptor cannot be had, the one request, peer or connection that
// needs it is refused, saying why, and all else goes on.

#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/system/users.h"
#include "platform/transport/address.h"
#include "platform/transport/command_wire.h"
#include "platform/transport/connection.h"
#include "tests/faults/faults.h"

#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace testing;

namespace {

constexpr uid_t STRANGER = 65534;

#if defined(__SANITIZE_ADDRESS__)
// Its allocator keeps what is freed for a while, and ends the process where memory runs out.
constexpr bool SANITIZED_MEMORY = true;
#else
constexpr bool SANITIZED_MEMORY = false;
#endif

/// The first number of /proc/PID/statm, in bytes: all that the process has mapped.
rlim_t mapped_bytes(pid_t pid)
{
    const std::string text = cli_read_file("/proc/" + std::to_string(pid) + "/statm").value_or("0");
    return std::strtoull(text.c_str(), nullptr, 10) * sysconf(_SC_PAGESIZE);
}

/// The bytes of its memory that the process has in use.
long resident_bytes(pid_t pid)
{
    const std::string text =
        cli_read_file("/proc/" + std::to_string(pid) + "/statm").value_or("0 0");
    return std::strtol(text.c_str() + text.find(' '), nullptr, 10) * sysconf(_SC_PAGESIZE);
}

/// The processor time that the process has used, in clock ticks.
long cpu_ticks(pid_t pid)
{
    const std::string text = cli_read_file("/proc/" + std::to_string(pid) + "/stat").value_or("");
    // After the name in parentheses: state, then twelve numbers before utime and stime.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 0; i < 11 && fields >> field; ++i) {
    }
    fields >> user >> system;
    return user + system;
}

int threads_of(pid_t pid)
{
    const std::string text = cli_read_file("/proc/" + std::to_string(pid) + "/status").value_or("");
    const size_t at = text.find("Threads:");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 8);
}

size_t open_descriptors(pid_t pid)
{
    size_t count = 0;
    if (DIR* directory = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (readdir(directory))
            ++count;
        closedir(directory);
    }
    return count;
}

void set_limit(pid_t pid, __rlimit_resource resource, rlim_t soft)
{
    rlimit limit{};
    ASSERT_EQ(prlimit(pid, resource, nullptr, &limit), 0);
    limit.rlim_cur = soft;
    ASSERT_EQ(prlimit(pid, resource, &limit, nullptr), 0) << std::strerror(errno);
}

/// Whether the server has ended the connection.
bool is_dropped(int socket)
{
    pollfd ended{socket, POLLIN, 0};
    char byte = 0;
    return poll(&ended, 1, 0) == 1 && recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

size_t dropped(const std::vector<unique_fd_c>& sockets)
{
    return std::ranges::count_if(sockets, [](const unique_fd_c& s) { return is_dropped(s.get()); });
}

/// Runs `body` as `uid`, and gives its exit code.
int as_user(uid_t uid, const std::function<int()>& body)
{
    std::fflush(stdout);
    child_process_c child([&] {
        // Another user is a member of the switch's users: the services serve nobody else.
        const gid_t users = *cli_users_group();
        if (uid != geteuid() && (setgroups(1, &users) != 0 || setgid(uid) != 0 || setuid(uid) != 0))
            return 100;
        return body();
    });
    return child.wait();
}

/// The peers that a test can act as: itself, which is the service's user, and a stranger where
/// the test may become one.
std::vector<uid_t> peers()
{
    std::vector<uid_t> uids{geteuid()};
    if (geteuid() == 0)
        uids.push_back(STRANGER);
    else
        std::puts("Only root can act as another user: the stranger's cases are left out");
    return uids;
}

TEST(limits, a_job_without_a_thread_is_refused_and_the_server_goes_on)
{
    // Else a new thread may take the stack that an ended one has left behind.
    setenv("GLIBC_TUNABLES", "glibc.pthread.stack_cache_size=0", 1);
    const test_switch_c sw;
    unsetenv("GLIBC_TUNABLES");
    const pid_t clis = sw.pid_of("clis");
    background_shell_c waiting, refused;
    const auto enter = [](background_shell_c& shell, const char* range) {
        shell.send(std::string("configure\ninterface ethernet1/") + range + "\ndo echo entered\n");
        return cli_wait_until(std::chrono::minutes(1),
                              [&] { return shell.printed().find("entered") != std::string::npos; });
    };
    ASSERT_TRUE(enter(waiting, "1-2"));
    ASSERT_TRUE(enter(refused, "3-4"));
    // A job that waits for a stopped component keeps its thread.
    kill(sw.pid_of("demo"), SIGSTOP);
    waiting.send("description first\nend\n");
    ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1), [&] { return threads_of(clis) > 1; }));

    // Less room than a thread's stack takes.
    set_limit(clis, RLIMIT_AS, mapped_bytes(clis) + (2 << 20));
    refused.send("description second\nend\n");
    EXPECT_NE(refused.finish(), 0);
    EXPECT_THAT(refused.printed(), HasSubstr("Cannot start the work for this command: " +
                                             std::string(std::strerror(EAGAIN))));
    EXPECT_THAT(refused.printed(), Not(HasSubstr("% cli:")));

    set_limit(clis, RLIMIT_AS, RLIM_INFINITY);
    kill(sw.pid_of("demo"), SIGCONT);
    EXPECT_EQ(waiting.finish(), 0) << waiting.printed();
    EXPECT_EQ(sw.pid_of("clis"), clis);
    EXPECT_EQ(sw.configure("interface ethernet1/3-4\ndescription second").status, 0);
    const std::string listing = sw.running_config();
    EXPECT_EQ(occurrences(listing, "description first"), 2u);
    EXPECT_EQ(occurrences(listing, "description second"), 2u);
}

TEST(limits, a_component_that_the_server_has_no_thread_to_configure_fails_its_start_saying_why)
{
    setenv("GLIBC_TUNABLES", "glibc.pthread.stack_cache_size=0", 1);
    const test_switch_c sw;
    unsetenv("GLIBC_TUNABLES");
    const pid_t clis = sw.pid_of("clis");
    // A job that waits for a stopped component keeps its thread, and the stack that the last one
    // to end has left behind.
    background_shell_c waiting;
    waiting.send("configure\ninterface ethernet1/1-2\ndo echo entered\n");
    ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1), [&] {
        return waiting.printed().find("entered") != std::string::npos;
    }));
    kill(sw.pid_of("demo"), SIGSTOP);
    waiting.send("description first\nend\n");
    ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1), [&] { return threads_of(clis) > 1; }));
    sw.kill("jux");

    set_limit(clis, RLIMIT_AS, mapped_bytes(clis) + (2 << 20));
    // Sooner than its own time-out, which passes in a few seconds at this speed.
    setenv("QEL_CLOCK_SPEED", "30", 1);
    const program_result_t started = run_program({"qelctl", "start"});
    unsetenv("QEL_CLOCK_SPEED");
    EXPECT_NE(started.status, 0);
    EXPECT_THAT(started.errors,
                HasSubstr("jux did not start: clis has no thread or memory to give it its "
                          "configuration"));

    set_limit(clis, RLIMIT_AS, RLIM_INFINITY);
    kill(sw.pid_of("demo"), SIGCONT);
    EXPECT_EQ(waiting.finish(), 0) << waiting.printed();
    EXPECT_EQ(sw.pid_of("clis"), clis);
    EXPECT_EQ(occurrences(sw.running_config(), "description first"), 2u);
}

/// Runs a built program with a limit of `bytes` on `resource`, soft and hard, as `ulimit` sets
/// one, or soft only, below a hard limit of `hard`.
program_result_t with_limit(__rlimit_resource resource, rlim_t bytes,
                            const std::vector<std::string>& argv, std::string_view input = {},
                            rlim_t hard = 0)
{
    const unique_fd_c said(memfd_create("said", MFD_CLOEXEC));
    child_process_c limited([&] {
        const rlimit narrow{bytes, hard == 0 ? bytes : hard};
        if (setrlimit(resource, &narrow) != 0)
            return 100;
        const program_result_t result = run_program(argv, input);
        cli_write_all(said.get(), result.errors + "\n" + result.output);
        return result.status;
    });
    const int status = limited.wait();
    lseek(said.get(), 0, SEEK_SET);
    const std::string text = cli_read_all(said.get()).value_or("\n");
    const size_t end = text.find('\n');
    return {status, text.substr(end + 1), text.substr(0, end)};
}

program_result_t with_stack(rlim_t bytes, const std::vector<std::string>& argv,
                            std::string_view input = {}, rlim_t hard = 0)
{
    return with_limit(RLIMIT_STACK, bytes, argv, input, hard);
}

TEST(limits, the_switch_starts_and_serves_under_a_small_stack_limit)
{
    if (SANITIZED_MEMORY)
        GTEST_SKIP() << "the sanitizer's frames are many times the size of ours";
    const test_switch_c sw{test_switch_c::stopped_t{}};
    const program_result_t started = with_stack(64 << 10, {"qelctl", "start"});
    ASSERT_EQ(started.status, 0) << started.errors;
    const program_result_t typed =
        with_stack(64 << 10, {"qel"},
                   "configure\nhostname narrow\ninterface ethernet1/1-8\ndescription d\n"
                   "end\nwrite memory\nshow running-config\n");
    EXPECT_EQ(typed.status, 0) << typed.output << typed.errors;
    EXPECT_THAT(typed.output, HasSubstr("interface ethernet1/8\n description d\n"));
    EXPECT_THAT(sw.read(CLI_STARTUP_CONFIG), HasSubstr("hostname narrow"));
}

TEST(limits, a_shell_widens_a_narrowed_soft_stack_limit_for_itself_and_its_pipes)
{
    if (SANITIZED_MEMORY)
        GTEST_SKIP() << "the sanitizer's frames are many times the size of ours";
    const test_switch_c sw;
    // Large enough for the loader and the libraries' start, which run before the shell can widen
    // it, wherever the stack begins; too small for a pipe's program.
    const program_result_t typed = with_stack(
        32 << 10, {"qel"},
        "configure\nhostname narrow\nvlan 5\nend\nwrite memory\nshow running-config | count\n",
        RLIM_INFINITY);
    EXPECT_EQ(typed.status, 0) << typed.output << typed.errors;
    EXPECT_THAT(typed.output, HasSubstr("4\n"));
    EXPECT_THAT(sw.read(CLI_STARTUP_CONFIG), HasSubstr("hostname narrow"));
}

TEST(limits, vlan_lines_that_find_no_file_descriptor_for_their_lock_say_why)
{
    if (SANITIZED_MEMORY)
        GTEST_SKIP() << "the sanitizer's check of an object's type needs descriptors of its own";
    const test_switch_c sw;
    std::string lines = "configure\n";
    for (int vlan = 2; vlan < 40; ++vlan)
        lines += "vlan " + std::to_string(vlan) + "\nname v\n";
    rlimit usual{};
    getrlimit(RLIMIT_NOFILE, &usual);
    const program_result_t typed = with_limit(RLIMIT_NOFILE, 16, {"qel"}, lines, usual.rlim_max);
    if (typed.status == 0)
        GTEST_SKIP() << "the shell found descriptors enough";
    EXPECT_THAT(typed.output + typed.errors,
                HasSubstr("Failed to run the commands. Please try again later.\n% "
                          "Cannot take the lock of the VLAN commands: " +
                          std::string(std::strerror(EMFILE)) + "\n"));
}

TEST(limits, services_started_under_a_narrowed_limit_on_open_files_serve_every_shell)
{
    const test_switch_c sw{test_switch_c::stopped_t{}};
    rlimit usual{};
    getrlimit(RLIMIT_NOFILE, &usual);
    const program_result_t started =
        with_limit(RLIMIT_NOFILE, 20, {"qelctl", "start"}, {}, usual.rlim_max);
    ASSERT_EQ(started.status, 0) << started.errors;
    EXPECT_EQ(sw.shell("show hostname").output, "switch\n");
    // With too few, the accounting service would take no connection for the record of the line.
    EXPECT_THAT(sw.read("/var/log/accounting.log"), HasSubstr("cmd=show hostname (SUCCESS)"));
}

TEST(limits, under_a_stack_limit_too_small_for_them_the_services_start_or_say_why)
{
    if (SANITIZED_MEMORY)
        GTEST_SKIP() << "the sanitizer's frames are many times the size of ours";
    const test_switch_c sw{test_switch_c::stopped_t{}};
    // Where we may not raise the limit, a service may end on its first calls.
    const program_result_t started = with_stack(16 << 10, {"qelctl", "start"});
    if (started.status != 0) {
        EXPECT_EQ(started.status, 1);
        EXPECT_THAT(started.errors, ContainsRegex("did not start: .*the services get a stack of "
                                                  "16 KiB, the hard limit"));
        return;
    }
    EXPECT_EQ(sw.shell("show hostname").output, "switch\n");
}

TEST(limits, threads_have_stacks_of_their_own_under_a_large_stack_limit)
{
    rlimit usual{};
    getrlimit(RLIMIT_STACK, &usual);
    // Were it a thread's, a 32-bit server would have room for one or two.
    const rlimit large{rlim_t{1500} << 20, usual.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &large), 0);
    const test_switch_c sw;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &usual), 0);

    std::vector<std::unique_ptr<child_process_c>> shells;
    for (int i = 0; i < 6; ++i)
        shells.push_back(std::make_unique<child_process_c>([&sw, i] {
            const program_result_t result = sw.configure("interface ethernet1/1-40\ndescription d" +
                                                         std::to_string(i) + "\nend");
            return result.status;
        }));
    for (const auto& shell : shells)
        EXPECT_EQ(shell->wait(), 0);
    EXPECT_EQ(occurrences(sw.running_config(), " description d"), 40u);
}

TEST(limits, a_request_without_memory_fails_alone_saying_why)
{
    if (SANITIZED_MEMORY)
        GTEST_SKIP() << "the sanitizer's allocator ends the process where memory runs out";
    // One arena, which grows only by new pages: the server soon finds none.
    setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=1", 1);
    const test_switch_c sw(FAULT_DEFINITIONS);
    unsetenv("GLIBC_TUNABLES");
    const pid_t clis = sw.pid_of("clis");
    set_limit(clis, RLIMIT_AS, mapped_bytes(clis));

    // Lines are typed until some find no memory; each of those says so, and the others are kept.
    constexpr int chunk = 2000;
    int typed = 0;
    size_t refused = 0;
    for (program_result_t result{0, "", ""}; result.status == 0 && typed < 100 * chunk;) {
        result = sw.configure(numbered("item %d\n", typed + 1, chunk));
        typed += chunk;
        refused += occurrences(result.output, "failed: out of memory\n");
        EXPECT_EQ(occurrences(result.output, "%"), occurrences(result.output, "failed: out of "
                                                                              "memory\n"))
            << result.output;
    }
    ASSERT_GT(refused, 0u);
    const program_result_t shown = sw.shell("show running-config | count");
    const program_result_t saved = sw.shell("write memory");
    set_limit(clis, RLIMIT_AS, RLIM_INFINITY);

    EXPECT_EQ(shown.status, 1);
    EXPECT_THAT(shown.output, HasSubstr("% cli: show running-config failed: out of memory\n"));
    EXPECT_EQ(saved.status, 1);
    EXPECT_EQ(saved.output, "Building configuration...\n"
                            "% cli: write memory failed: out of memory\n");
    EXPECT_EQ(sw.pid_of("clis"), clis);
    EXPECT_EQ(occurrences(sw.running_config(), "item "), typed - refused);
    EXPECT_EQ(sw.shell("write memory").status, 0);
}

TEST(limits, a_message_without_memory_fails_to_be_sent)
{
    if (SANITIZED_MEMORY)
        GTEST_SKIP() << "the sanitizer's allocator ends the process where memory runs out";
    const temp_root_c root;
    const int status = as_user(geteuid(), [] {
        const zeq_binding_c own(ZEQ_SAP_ANY, "sender");
        msg_c msg;
        for (int i = 0; i < 2000; ++i)
            msg.set("<text" + std::to_string(i) + ">", std::string(4000, 't'));
        const rlimit tight{mapped_bytes(getpid()) + (1 << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &tight);
        // Not a code that a process ended by an exception has.
        const int result = cli_wire_send(own.get(), ZEQ_SAP_CLI_SERVER, "anything",
                                         CLI_REASON_EXECUTE, msg, nullptr);
        return result == CLI_ERROR_NO_MEMORY ? 42 : 0;
    });
    EXPECT_EQ(status, 42);
}

TEST(limits, a_structured_listing_without_memory_for_its_document_fails_saying_why)
{
    if (SANITIZED_MEMORY)
        GTEST_SKIP() << "the sanitizer's allocator ends the process where memory runs out";
    const test_switch_c sw(FAULT_DEFINITIONS);
    ASSERT_EQ(sw.configure(numbered("item %d\n", 1, 20000)).status, 0);
    // The shell gets the listing in parts, each of which finds room; the whole of it does not.
    const program_result_t shown = run_program(
        {"/usr/bin/env", "LD_PRELOAD=" + cli_module_path("librefuse_large_allocations.so"),
         "QEL_REFUSE_ALLOCATIONS_FROM=131072", program_path("qel"), "-c",
         "show running-config | xml"});

    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.output, "% cli: show running-config failed: out of memory\n");
    EXPECT_THAT(shown.errors, HasSubstr("% Not enough memory for the structured output"));
    EXPECT_EQ(sw.shell("show running-config | xml | count").status, 0);
}

TEST(limits, silent_connections_beyond_a_users_bound_are_dropped)
{
    const test_switch_c sw;
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    // A user's bound is a few dozen; more than that are refused, and the service is served on.
    const int status = as_user(STRANGER, [&] {
        std::vector<unique_fd_c> sockets;
        for (int i = 0; i < 40; ++i)
            sockets.push_back(zeq::connect_to(ZEQ_SAP_CLI_SERVER));
        const bool bounded =
            cli_wait_until(std::chrono::minutes(1), [&] { return dropped(sockets) == 8; });
        return bounded && dropped(sockets) == 8 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sw.shell("show hostname").status, 0);
    EXPECT_EQ(occurrences(sw.read("/var/log/messages"), "Connections of user 65534 beyond 32 are "
                                                        "refused"),
              1u);
}

TEST(limits, connections_to_a_users_access_points_are_bounded_too)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    const temp_root_c root;
    // Anyone may subscribe access points of theirs, as many as they like, and never read.
    constexpr uint32_t opcode = 0x7e57;
    int ready[2], done[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(done, O_CLOEXEC), 0);
    child_process_c stranger([&] {
        close(ready[0]);
        close(done[1]);
        const gid_t users = *cli_users_group();
        if (setgroups(1, &users) != 0 || setgid(STRANGER) != 0 || setuid(STRANGER) != 0)
            return 100;
        std::vector<std::unique_ptr<zeq_binding_c>> subscribers;
        for (int i = 0; i < 40; ++i) {
            subscribers.push_back(std::make_unique<zeq_binding_c>(ZEQ_SAP_ANY, "subscriber"));
            if (zeq_options_set(subscribers.back()->get(), opcode, ZEQ_OPTION_SUBSCRIBE) < 0)
                return 101;
        }
        cli_write_all(ready[1], "r");
        char byte = 0;
        return ::read(done[0], &byte, 1) >= 0 ? 0 : 102;
    });
    close(ready[1]);
    close(done[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    const zeq_binding_c own(ZEQ_SAP_ANY, "publisher");
    const size_t before = open_descriptors(getpid());
    const std::string payload = "notice";
    zeq_send(own.get(), ZEQ_SAP_SUBSCRIBERS, opcode, payload.data(), payload.size(), nullptr);
    // One descriptor for each subscriber reached, and none kept for those beyond the bound.
    EXPECT_EQ(open_descriptors(getpid()) - before, 32u);
    EXPECT_THAT(root.read("/var/log/messages"),
                HasSubstr("Connections to user 65534 beyond 32 are not made"));
    close(done[1]);
    close(ready[0]);
    EXPECT_EQ(stranger.wait(), 0);
}

TEST(limits, a_user_who_connects_without_end_keeps_nobody_else_waiting)
{
    const test_switch_c sw;
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    background_shell_c shell;
    shell.send("show hostname\n");
    ASSERT_TRUE(shell.catches_up());

    // Each connection is refused or dropped at once, and another comes in its place.
    int started[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    std::vector<std::unique_ptr<child_process_c>> flooders;
    for (int i = 0; i < 6; ++i)
        flooders.push_back(std::make_unique<child_process_c>([&] {
            if (setgroups(0, nullptr) != 0 || setgid(STRANGER) != 0 || setuid(STRANGER) != 0)
                return 100;
            for (int made = 0;;)
                if (zeq::connect_to(ZEQ_SAP_CLI_SERVER) && ++made == 1000)
                    cli_write_all(started[1], "f");
        }));
    close(started[1]);
    char mark = 0;
    for (size_t i = 0; i < flooders.size(); ++i)
        ASSERT_EQ(::read(started[0], &mark, 1), 1);
    close(started[0]);

    // Through the connections that the shell has made already.
    shell.send("configure terminal\nhostname flooded\ndo echo served\nend\n");
    const bool served = cli_wait_until(std::chrono::seconds(10), [&] {
        return shell.printed().find("served") != std::string::npos;
    });
    flooders.clear();
    EXPECT_TRUE(served) << shell.printed();
    EXPECT_EQ(shell.finish(), 0);
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname flooded"));
}

TEST(limits, frames_not_yet_whole_hold_no_more_than_a_bound)
{
    const test_switch_c sw;
    const pid_t clis = sw.pid_of("clis");
    const std::string frame(ZEQ_MAX_PAYLOAD - 1, 'f');
    const zeq::frame_head_t head{uint32_t{ZEQ_MAX_PAYLOAD}, zeq::frame_kind::request,
                                 CLI_OPCODE_COMMAND, 1};
    for (const uid_t uid : peers()) {
        SCOPED_TRACE(uid);
        // The service's own user may hold eight frames of the largest size, another user two.
        const size_t kept = uid == STRANGER ? 2 : 8;
        const long before = resident_bytes(clis);
        const unique_fd_c said(memfd_create("said", MFD_CLOEXEC));
        const int status = as_user(uid, [&] {
            std::vector<unique_fd_c> sockets;
            const std::string bytes = std::string(zeq_bytes(head)) + frame;
            for (size_t i = 0; i < kept + 3; ++i) {
                unique_fd_c socket = zeq::connect_to(ZEQ_SAP_CLI_SERVER);
                fcntl(socket.get(), F_SETFL, 0);
                send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
                sockets.push_back(std::move(socket));
            }
            // Which ones are dropped depends on when the server reads them; how many does not.
            const bool bounded =
                cli_wait_until(std::chrono::minutes(1), [&] { return dropped(sockets) >= 3; });
            const std::string growth = std::to_string(resident_bytes(clis) - before);
            cli_write_all(said.get(), growth);
            return bounded ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        lseek(said.get(), 0, SEEK_SET);
        const long growth =
            std::strtol(cli_read_all(said.get()).value_or("0").c_str(), nullptr, 10);
        if (!SANITIZED_MEMORY) {
            EXPECT_LT(growth, static_cast<long>((kept + 2) * ZEQ_MAX_PAYLOAD));
        }
        EXPECT_EQ(sw.shell("show hostname").status, 0);
    }
}

TEST(limits, a_server_out_of_descriptors_rests_and_says_so_once)
{
    const test_switch_c sw;
    const pid_t clis = sw.pid_of("clis");
    rlimit usual{};
    ASSERT_EQ(prlimit(clis, RLIMIT_NOFILE, nullptr, &usual), 0);
    set_limit(clis, RLIMIT_NOFILE, open_descriptors(clis) + 4);

    std::vector<unique_fd_c> sockets;
    for (int i = 0; i < 16; ++i)
        sockets.push_back(zeq::connect_to(ZEQ_SAP_CLI_SERVER));
    const auto told = [&] {
        return occurrences(sw.read("/var/log/messages"),
                           "wait: " + std::string(std::strerror(EMFILE)));
    };
    ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1), [&] { return told() > 0; }));
    // Half a second is several rests; a server that spins uses all of it.
    const long ticks = cpu_ticks(clis);
    usleep(500000);
    EXPECT_LT(cpu_ticks(clis) - ticks, sysconf(_SC_CLK_TCK) / 10);
    EXPECT_EQ(told(), 1u);

    sockets.clear();
    set_limit(clis, RLIMIT_NOFILE, usual.rlim_cur);
    EXPECT_EQ(sw.shell("show hostname").status, 0);
}

} // namespace
