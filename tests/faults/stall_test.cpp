// One party that stops, or a resource that runs out, must not stop the others.

#include "cli_private/modes/server_state.h"
#include "platform/memory/segment.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "tests/faults/faults.h"

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace testing;

namespace {

// The child ends with this status when it could not get a mount of its own. It differs from the 0
// and 1 that the cases expect, so a missing mount is never taken for the shell's own result.
constexpr int no_full_file_system = 125;

/// The server's state, read as a shell reads it.
const clis_c* server_state()
{
    // The segment stays open in this process between calls, while a test may restart the server in
    // between. A stale mapping is therefore dropped first, so that the open below finds the
    // present server's segment.
    if (cli_smalloc_is_stale())
        cli_smalloc_close();
    // Null when the segment cannot be opened, so a caller checks the pointer before using it.
    return static_cast<clis_c*>(cli_smalloc_open(segment_id::server) ? cli_get_fixed_data()
                                                                     : nullptr);
}

/// A shell that finds `directory` of the switch on a full file system of its own. Only root can
/// mount one; other users get no_full_file_system.
program_result_t shell_on_full_file_system(const test_switch_c& sw, const char* directory,
                                           std::string_view lines)
{
    // The child has its own copy of this process's memory, so a string filled there would never
    // reach the caller. A file in memory is shared by both, and takes no room on the file system
    // that is being filled.
    const unique_fd_c said(memfd_create("said", MFD_CLOEXEC));
    child_process_c shell([&] {
        const std::string mount_point = cli_host_path(directory);
        cli_make_directories(mount_point, 0755);
        // The order matters. The new mount namespace comes first, then its mounts are made private
        // so that nothing spreads back to the host, and only then is the small tmpfs laid over the
        // directory. The server, started earlier, goes on seeing the ordinary directory.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("full", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
            return no_full_file_system;
        // Blocks of 4096 bytes are written until one fails, at most 16 of them in 64k. The file is
        // not removed, so the space stays taken while the shell runs.
        const unique_fd_c filler(open((mount_point + "/filler").c_str(), O_WRONLY | O_CREAT, 0600));
        while (cli_write_all(filler.get(), std::string(4096, 'f'))) {
        }
        const program_result_t result = sw.shell(lines);
        // Output and errors are joined here, so the caller finds error messages in `output` too
        // and gets an empty `errors`.
        cli_write_all(said.get(), result.output + result.errors);
        return result.status;
    });
    const int status = shell.wait();
    // Parent and child share one file offset, which the child's writing left at the end. Without
    // going back, the read would find nothing.
    lseek(said.get(), 0, SEEK_SET);
    return {status, cli_read_all(said.get()).value_or(""), ""};
}

TEST(stalls, a_stopped_component_fails_only_its_own_commands)
{
    const test_switch_c sw(FAULT_DEFINITIONS);
    ASSERT_EQ(sw.configure("vlan 2-3").status, 0);
    // A stopped process still exists and keeps its connections open, so its peers see silence and
    // not a hang-up.
    kill(sw.pid_of("demo"), SIGSTOP);
    background_shell_c patient;
    patient.send("configure\nitem 1\n");

    // Set only after the patient shell has been given its lines and cleared before the next check,
    // so it is meant for the two shells of this loop alone.
    setenv("QEL_CLOCK_SPEED", "100", 1);
    for (const char* lines : {"show hostname", "configure\nitem 2"}) {
        const program_result_t result = sw.shell(lines);
        EXPECT_NE(result.status, 0);
        // Two words in a row are asked for, so that the user gets a message and not just a failing
        // status.
        EXPECT_THAT(result.output + result.errors, ContainsRegex("[a-z]+ [a-z]+")) << lines;
    }
    unsetenv("QEL_CLOCK_SPEED");
    // Showing and saving the configuration must succeed while the component is still stopped.
    EXPECT_EQ(sw.shell("show running-config\nwrite memory").status, 0);

    kill(sw.pid_of("demo"), SIGCONT);
    // The patient shell's change was waiting all this time. It must now succeed and show up in the
    // configuration, not be dropped.
    EXPECT_EQ(patient.finish(), 0) << patient.printed();
    EXPECT_THAT(sw.running_config(), HasSubstr("item 1"));
}

TEST(stalls, a_shell_that_stops_reading_holds_up_nobody)
{
    // The switch is made without being started, because the definitions and the start-up
    // configuration have to be in place before the server first reads them.
    const test_switch_c sw(test_switch_c::stopped_t{});
    const int size = sized(8000, 100000);
    // The long name makes the output far larger than a pipe. A line has at least 12 + 50 + 1 + 1 =
    // 64 bytes, so 8000 lines come to more than 500,000 bytes against a pipe of 4096.
    const std::string name(50, 'n');
    sw.write("/orva/etc/cli/test.cli", FAULT_DEFINITIONS);
    sw.write(CLI_STARTUP_CONFIG, numbered(("access-list " + name + "%d\n").c_str(), 0, size));
    sw.start();
    ASSERT_EQ(occurrences(sw.running_config(), "access-list"), size_t(size));

    for (const std::string line :
         {"show running-config", "show access-list", "show startup-config"}) {
        SCOPED_TRACE(line);
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        // Nothing reads from `unread`, yet it must stay open: with no reader left, the writer
        // would get an error instead of blocking. The shell is declared after both ends and so is
        // destroyed before them.
        const unique_fd_c unread(ends[0]), output(ends[1]);
        fcntl(output.get(), F_SETPIPE_SZ, 4096);
        const background_shell_c stuck(output.get());
        stuck.send(line + "\n" + line + "\n");
        // FIONREAD tells how many bytes wait in the pipe without taking them out. Once there are
        // some, the stuck shell has begun to print, and the other shell is tried against it.
        ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1), [&] {
            int waiting = 0;
            return ioctl(unread.get(), FIONREAD, &waiting) == 0 && waiting > 0;
        }));
        const program_result_t other = sw.configure("item 1\nend\nshow hostname\nconfigure");
        EXPECT_EQ(other.status, 0) << other.output << other.errors;
    }
}

TEST(stalls, a_full_segment_refuses_registrations_and_serves_on)
{
    const test_switch_c sw(FAULT_DEFINITIONS);
    // The last byte that is not zero marks roughly how far the segment is in use. The new size
    // adds 256 KiB to that, enough to start again but soon filled.
    const size_t used = sw.read("/var/run/cli.segment").find_last_not_of('\0');
    sw.stop();
    sw.set("segment-size", std::to_string(used + (256 << 10)));
    sw.start();

    const std::string help(2000, 'h');
    int result = CLI_OK, count = 0;
    // With 2000 bytes of help apiece, 131 items already make 262,000 of the 262,144 bytes added,
    // so the limit of 5000 only ends a loop that is never refused. The hyphen keeps one name from
    // being the start of another, as c1 would be of c10.
    for (; result == CLI_OK && count < 5000; ++count)
        result =
            cli_change_dynamic_token({token_action::add_item, "colours",
                                      ("c" + std::to_string(count) + "-").c_str(), help.c_str()});
    EXPECT_EQ(result, CLI_ERROR_NO_MEMORY) << count;
    const program_result_t other = sw.shell("colour c0-\nconfigure\nitem 1\nend\nwrite memory");
    EXPECT_EQ(other.status, 0) << other.output << other.errors;

    // Removing the whole token must give its room back, which the next registration shows by
    // succeeding.
    EXPECT_EQ(change_colour(token_action::del_token, ""), CLI_OK);
    EXPECT_EQ(change_colour(token_action::add_item, "again"), CLI_OK);
}

TEST(stalls, a_file_that_cannot_grow_fails_the_save_and_keeps_the_old_one)
{
    // The server inherits this, and so sees a failing write, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const test_switch_c sw(FAULT_DEFINITIONS);
    ASSERT_EQ(sw.shell("configure\nitem 1\nend\nwrite memory").status, 0);
    const std::string saved = sw.read(CLI_STARTUP_CONFIG);

    // Only the soft limit is 16 bytes. The hard one stays unlimited, so the soft one can be raised
    // again below.
    rlimit limit{16, RLIM_INFINITY};
    ASSERT_EQ(prlimit(sw.pid_of("clis"), RLIMIT_FSIZE, &limit, nullptr), 0);
    // The change itself is accepted; only saving it has to write a file that grows past the limit.
    EXPECT_EQ(sw.configure("item 2").status, 0);
    const program_result_t refused = sw.shell("write memory");
    EXPECT_NE(refused.status, 0);
    EXPECT_THAT(refused.output + refused.errors, HasSubstr("Cannot save the configuration"));
    EXPECT_EQ(sw.read(CLI_STARTUP_CONFIG), saved);

    limit.rlim_cur = RLIM_INFINITY;
    ASSERT_EQ(prlimit(sw.pid_of("clis"), RLIMIT_FSIZE, &limit, nullptr), 0);
    EXPECT_EQ(sw.shell("write memory").status, 0);
    EXPECT_THAT(sw.read(CLI_STARTUP_CONFIG), HasSubstr("item 2"));
    ASSERT_EQ(change_colour(token_action::add_item, "stored"), CLI_OK);
    // The new server has nothing of the old one's memory to go by, so the item must come from what
    // was stored.
    sw.kill("clis");
    sw.start();
    EXPECT_EQ(sw.shell("colour stored").status, 0);
}

/// Only root can mount a file system of its own, so the suite has cases for root alone.
class full_file_system : public testing::TestWithParam<bool> {};

TEST_P(full_file_system, fails_the_lines_that_need_it)
{
    const test_switch_c sw;
    const struct {
        const char* directory;
        const char* lines;
        int status;
        const char* said;
    } cases[] = {
        {"/var/lock", "show hostname", 0, "switch"},
        // The lock is held even where its holder's name cannot be written down.
        {"/var/lock", "configure file", 0, ""},
        // The shells' VLAN lines are ordered by a lock that needs no room.
        {"/var/lock", "configure\nvlan 5\nname five", 0, ""},
        {"/volatile", "show running-config > volatile:listing", 1, "No space left on device"},
        {"/volatile", "show hostname | include s > volatile:name", 1, "No space left on device"},
    };
    for (const auto& [directory, lines, status, said] : cases) {
        const program_result_t result = shell_on_full_file_system(sw, directory, lines);
        ASSERT_NE(result.status, no_full_file_system) << "no file system of its own";
        EXPECT_EQ(result.status, status) << lines << "\n" << result.output;
        // An empty `said` is found in any output, so those rows check the status alone.
        EXPECT_THAT(result.output, HasSubstr(said)) << lines;
    }
    // The switch itself must still take VLAN lines afterwards, so no lock was left held by the
    // shells before.
    EXPECT_EQ(sw.configure("vlan 6\nname six").status, 0);
    EXPECT_THAT(sw.running_config(), HasSubstr("name six"));
}

// The vector has one element for root and none for others, since the comparison serves as its
// length.
INSTANTIATE_TEST_SUITE_P(as_root, full_file_system,
                         testing::ValuesIn(std::vector<bool>(geteuid() == 0, true)));
// GoogleTest reports a parameterized suite without cases as a failure unless it is allowed here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(full_file_system);

TEST(stalls, a_registration_that_cannot_be_stored_is_refused_and_undone)
{
    // An ignored signal stays ignored across fork and exec, so this must come before the switch
    // starts its server.
    std::signal(SIGXFSZ, SIG_IGN);
    const test_switch_c sw(std::string(FAULT_DEFINITIONS) + R"(
command "shade"; mode "/exec"; syntax "shade <name>";
    keyword shade "Shade"; string <name> "Name" dynamic "shades"; end;
command "tint"; mode "/exec"; syntax "tint"; keyword tint "Tint" dynamic $tinting; end;
command "dye"; mode "/exec"; syntax "dye"; keyword dye "Dye" dynamic $dyeing; end;)");
    ASSERT_EQ(change_colour(token_action::add_item, "kept"), CLI_OK);
    ASSERT_EQ(cli_set_dynamic_keyword("tinting", true), CLI_OK);
    // No command of this test uses "hues", so it is looked up in the server's state and not
    // through a shell.
    ASSERT_EQ(cli_change_dynamic_token({token_action::add_item, "hues", "kept"}), CLI_OK);
    ASSERT_EQ(cli_set_feature("kept", true), CLI_OK);
    // Run three times: on the state just set up, after the refused requests, and after a restart.
    // The first run shows that the checks hold before anything is refused.
    const auto as_before = [&] {
        const clis_c* state = server_state();
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->features.find("kept"));
        EXPECT_FALSE(state->features.find("added"));
        dynamic_token_c* hues = nullptr;
        EXPECT_TRUE(state->dynamic_tokens.find_tokens("hues", hues));
        for (const char* line : {"colour kept", "tint"})
            EXPECT_EQ(sw.shell(line).status, 0) << line;
        for (const char* line : {"colour added", "shade new", "dye"})
            EXPECT_NE(sw.shell(line).status, 0) << line;
        EXPECT_FALSE(lists_tag(sw, "probe"));
    };
    as_before();

    rlimit limit{16, RLIM_INFINITY};
    ASSERT_EQ(prlimit(sw.pid_of("clis"), RLIMIT_FSIZE, &limit, nullptr), 0);
    // The requests that follow both add and remove, so undoing has to work in both directions:
    // what was added disappears, and what was removed comes back.
    EXPECT_NE(change_colour(token_action::add_item, "added"), CLI_OK);
    EXPECT_NE(change_colour(token_action::del_item, "kept"), CLI_OK);
    EXPECT_NE(cli_change_dynamic_token({token_action::add_item, "shades", "new"}), CLI_OK);
    EXPECT_NE(cli_set_dynamic_keyword("tinting", false), CLI_OK);
    EXPECT_NE(cli_set_dynamic_keyword("dyeing", true), CLI_OK);
    EXPECT_NE(cli_change_dynamic_token({token_action::del_token, "hues"}), CLI_OK);
    EXPECT_NE(cli_set_feature("added", true), CLI_OK);
    EXPECT_NE(cli_set_feature("kept", false), CLI_OK);
    EXPECT_NE(register_and_vanish("probe"), CLI_OK);
    as_before();

    limit.rlim_cur = RLIM_INFINITY;
    ASSERT_EQ(prlimit(sw.pid_of("clis"), RLIMIT_FSIZE, &limit, nullptr), 0);
    // The check before this saw the running server. A new one shows that the store holds no trace
    // of the refused requests either.
    sw.kill("clis");
    sw.start();
    as_before();
}

} // namespace
