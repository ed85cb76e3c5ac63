// A save or an erasure that finds too little room fails, says so, and leaves every saved
// configuration where it was; one that finds room enough moves each of them one number up.

#include "platform/system/layout.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "tests/faults/faults.h"

#include <filesystem>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

namespace {

constexpr char SAVES_DIRECTORY[] = "/bootflash/routing-sw";

/// The saved configurations by number, each named by its "generation" line; "-" where there is
/// none.
std::vector<std::string> generations(const test_switch_c& sw)
{
    std::vector<std::string> names;
    for (unsigned number = 0; number < CLI_SAVED_CONFIG_COUNT; ++number) {
        const std::string text = sw.read(cli_saved_config_path(number));
        const size_t at = text.find("generation ");
        names.push_back(text.empty()      ? "-"
                        : at == text.npos ? "?"
                                          : text.substr(at, text.find('\n', at) - at));
    }
    return names;
}

/// Puts the test in a mount namespace of its own, where what it mounts is seen by the switch that
/// it starts and nowhere else. Only root may: elsewhere the test is skipped.
void enter_own_mount_namespace()
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can mount a file system of its own";
    ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
}

/// Takes all the room of the file system that holds `directory` but `pages` pages of it, until
/// it is destroyed.
class filler_c {
public:
    filler_c(const std::string& directory, off_t pages)
        : m_path(directory + "/filler"),
          m_file(open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
    {
        const long page = sysconf(_SC_PAGESIZE);
        const std::string block(page, 'f');
        while (cli_write_all(m_file.get(), block)) {
        }
        struct stat written {};
        fstat(m_file.get(), &written);
        ftruncate(m_file.get(), std::max<off_t>(0, written.st_size - pages * page));
    }
    ~filler_c() { unlink(m_path.c_str()); }
    filler_c(const filler_c&) = delete;
    filler_c& operator=(const filler_c&) = delete;

private:
    std::string m_path;
    unique_fd_c m_file;
};

/// Only root can mount a file system of its own: the test mounts it in a namespace of its own,
/// where the switch that it starts sees it too.
class short_of_room : public testing::Test {
protected:
    void SetUp() override
    {
        enter_own_mount_namespace();
        if (IsSkipped() || HasFatalFailure())
            return;
        sw = std::make_unique<test_switch_c>(FAULT_DEFINITIONS);
        saves = cli_host_path(SAVES_DIRECTORY);
        ASSERT_EQ(mount("saves", saves.c_str(), "tmpfs", 0, "size=1m,mode=0755"), 0)
            << std::strerror(errno);
        // Each configuration takes a few pages, so that one may fit where two do not. Those that
        // are kept are all on this file system: a move to another one would make room here.
        ASSERT_EQ(sw->configure(numbered("item %d\n", 1, 600)).status, 0);
        for (int generation = 1; generation <= 3; ++generation)
            ASSERT_EQ(
                sw->configure("generation " + std::to_string(generation) + "\nend\nwrite memory")
                    .status,
                0);
    }
    void TearDown() override
    {
        sw.reset();
        if (!saves.empty())
            umount2(saves.c_str(), MNT_DETACH);
    }

    /// Runs `lines`, which save or erase, with ever more room, until they succeed. Each time
    /// that they fail they say why and move nothing; when they succeed, the saved configurations
    /// are those from before, each one number up, and number 0 is the running configuration or,
    /// for an erasure, none.
    void until_it_fits(const std::string& lines, const std::string& refusal, bool erases) const
    {
        for (off_t pages = 0;; ++pages) {
            ASSERT_LT(pages, 64) << "never succeeded";
            SCOPED_TRACE(std::to_string(pages) + " pages free");
            const std::string running = "generation " + std::to_string(100 + pages);
            ASSERT_EQ(sw->configure(running).status, 0);
            const std::vector<std::string> before = generations(*sw);
            program_result_t result;
            {
                const filler_c filler(saves, pages);
                result = sw->shell(lines);
            }
            const std::vector<std::string> after = generations(*sw);
            if (result.status == 0) {
                ASSERT_GT(pages, 0) << "nothing was short of room";
                EXPECT_EQ(after[0], erases ? "-" : running);
                const std::vector<std::string> moved(before.begin(), before.end() - 1);
                EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()), moved);
                return;
            }
            EXPECT_THAT(result.output + result.errors,
                        HasSubstr(refusal + ": " + std::strerror(ENOSPC)));
            ASSERT_EQ(after, before);
        }
    }

    std::unique_ptr<test_switch_c> sw;
    std::string saves;
};

TEST_F(short_of_room, a_save_moves_no_saved_configuration_until_there_is_room_for_it)
{
    until_it_fits("write memory", "% Cannot save the configuration", false);
    EXPECT_THAT(sw->shell("show rollback 3").output, HasSubstr("generation 1\n"));
}

TEST_F(short_of_room, an_erasure_moves_no_saved_configuration_until_there_is_room_for_it)
{
    until_it_fits("write erase\ny", "% Cannot erase the startup configuration", true);
}

TEST(short_of_room_for_older_saves, a_save_drops_the_oldest_saved_configuration_to_keep_the_others)
{
    enter_own_mount_namespace();
    if (IsSkipped() || HasFatalFailure())
        return;
    const test_switch_c sw(FAULT_DEFINITIONS);
    // The older ones are on a device of their own.
    const std::string older = cli_host_path(cli_parent_directory(cli_saved_config_path(4)));
    ASSERT_TRUE(cli_make_directories(older));
    ASSERT_EQ(mount("older", older.c_str(), "tmpfs", 0, "size=1m,mode=0755"), 0)
        << std::strerror(errno);
    ASSERT_EQ(sw.configure(numbered("item %d\n", 1, 60)).status, 0);
    for (int generation = 1; generation <= 6; ++generation)
        ASSERT_EQ(
            sw.configure("generation " + std::to_string(generation) + "\nend\nwrite memory").status,
            0);
    const std::vector<std::string> before = generations(sw);
    ASSERT_EQ(sw.configure("generation 7").status, 0);
    program_result_t result;
    {
        const filler_c filler(older, 0);
        result = sw.shell("write memory");
    }
    const std::vector<std::string> after = generations(sw);
    umount2(older.c_str(), MNT_DETACH);
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    std::vector<std::string> moved{"generation 7"};
    moved.insert(moved.end(), before.begin(), before.begin() + 5);
    moved.resize(CLI_SAVED_CONFIG_COUNT, "-");
    EXPECT_EQ(after, moved);
}

/// The shells' temporary files on a file system of their own too, beside that of the saved ones.
class short_of_room_for_copies : public short_of_room {
protected:
    void SetUp() override
    {
        short_of_room::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        temporary = cli_host_path("/tmp");
        ASSERT_EQ(mount("temporary", temporary.c_str(), "tmpfs", 0, "size=1m,mode=1777"), 0)
            << std::strerror(errno);
        // The directories that the mounts hide, as the switch makes them.
        ASSERT_TRUE(cli_lay_out_root());
    }
    void TearDown() override
    {
        short_of_room::TearDown();
        if (!temporary.empty())
            umount2(temporary.c_str(), MNT_DETACH);
    }

    std::string temporary;
};

TEST_F(short_of_room_for_copies,
       a_command_on_configurations_short_of_room_says_why_and_changes_nothing)
{
    struct step_t {
        std::string prepare; ///< lines run with room enough
        std::string lines;
        bool fills_saves; ///< else the temporary files'
        std::string said;
        off_t pages = 0; ///< left free
    };
    const std::string full = std::strerror(ENOSPC);
    const std::string own_line = "\n% " + full + "\n";
    // A candidate without edits, which a save of another configuration leaves behind.
    const auto stale = [](const char* generation) {
        return std::string("clear candidate-config\nconfigure\ngeneration ") + generation +
               "\nend\nwrite memory";
    };
    const step_t steps[] = {
        {"", "copy running-config startup-config", false,
         "Couldn't get running configuration" + own_line},
        {"", "copy running-config startup-config\ny", true,
         "% Cannot save the configuration: " + full},
        {stale("250"), "commit", true,
         "% Couldn't load candidate-config, reset problem." + own_line},
        {stale("251"), "configure file", true,
         "% Couldn't load candidate-config, reset problem." + own_line},
        {"", "configure file\ngeneration 200\ncommit", false,
         "% Couldn't commit candidate-config, (get of running)" + own_line},
        {"", "configure file\ngeneration 200", true,
         "% Error saving /bootflash/routing-sw/config/candidate-config" + own_line},
        {"clear candidate-config", "rollback 1\ny", false,
         "% Failed to setup rollback (1)" + own_line},
        // Room for the running configuration, none for the commands that would change it.
        {"clear candidate-config", "rollback 1\ny", false, "cdiff: cannot write: " + full, 2},
        {"", "configure file\ngeneration 201\ncommit", false, "cdiff: cannot write: " + full, 2},
        {"", "configure replace " + cli_saved_config_path(1), false,
         "%Couldn't create a tmp file forreplace config" + own_line},
    };
    for (const step_t& step : steps) {
        SCOPED_TRACE(step.lines);
        if (!step.prepare.empty()) {
            ASSERT_EQ(sw->shell(step.prepare).status, 0);
        }
        ASSERT_EQ(sw->configure("generation 300").status, 0);
        const std::vector<std::string> before = generations(*sw);
        const std::string running = sw->running_config();
        program_result_t result;
        {
            const filler_c filler(step.fills_saves ? saves : temporary, step.pages);
            result = sw->shell(step.lines);
        }
        EXPECT_NE(result.status, 0);
        EXPECT_THAT(result.output + result.errors, HasSubstr(step.said));
        EXPECT_EQ(generations(*sw), before);
        EXPECT_EQ(sw->running_config(), running);
    }
}

TEST(missing_directories, a_candidate_without_its_directory_says_why_it_cannot_be_had)
{
    const test_switch_c sw(FAULT_DEFINITIONS);
    std::filesystem::remove_all(cli_host_path("/bootflash/routing-sw/config"));
    const std::string missing = "\n% " + std::string(std::strerror(ENOENT)) + "\n";
    const std::pair<const char*, std::string> steps[] = {
        {"configure file", "% Couldn't load candidate-config, reset problem." + missing},
        {"clear candidate-config", "% Couldn't clear candidate-config" + missing},
        {"commit", "% Configuration file candidate-config doesn't exist\n"},
    };
    for (const auto& [lines, said] : steps) {
        const program_result_t result = sw.shell(lines);
        EXPECT_NE(result.status, 0) << lines;
        EXPECT_THAT(result.output + result.errors, HasSubstr(said)) << lines;
    }
}

/// The files that the shells and the services share while they run, on a file system of their
/// own that the test fills once the switch has started.
class short_of_room_to_run : public testing::Test {
protected:
    void SetUp() override
    {
        enter_own_mount_namespace();
        if (IsSkipped() || HasFatalFailure())
            return;
        sw = std::make_unique<test_switch_c>(test_switch_c::stopped_t{});
        run = cli_host_path("/var/run");
        // Room for the server's first piece of memory, which it takes at once.
        ASSERT_EQ(mount("run", run.c_str(), "tmpfs", 0, "size=16m,mode=0755"), 0)
            << std::strerror(errno);
    }
    void TearDown() override
    {
        if (sw && !run.empty())
            sw->stop();
        sw.reset();
        if (!run.empty())
            umount2(run.c_str(), MNT_DETACH);
    }

    std::unique_ptr<test_switch_c> sw;
    std::string run;
};

TEST_F(short_of_room_to_run, a_server_without_room_for_its_memory_says_so)
{
    // Room for the pid files and sockets, not for the first megabyte of the server's memory.
    const filler_c filler(run, 64);
    try {
        sw->start();
        ADD_FAILURE() << "the switch started";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr(std::string("clis: cannot create the shared segment: ") +
                              std::strerror(ENOSPC)));
    }
}

TEST_F(short_of_room_to_run, a_shell_reads_the_configuration_without_room_for_its_own_files)
{
    sw->start();
    program_result_t result;
    {
        const filler_c filler(run, 0);
        result = sw->configure(numbered("vlan %d\n", 2, 60) + "hostname filled");
    }
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_THAT(sw->running_config(), AllOf(HasSubstr("vlan 60\n"), HasSubstr("hostname filled")));
}

TEST(short_of_room_for_the_state, a_demo_change_that_finds_no_room_says_why)
{
    enter_own_mount_namespace();
    if (IsSkipped() || HasFatalFailure())
        return;
    const test_switch_c sw(test_switch_c::stopped_t{});
    // Room for the server's memory, not for the interfaces' state; the daemon's store is here too.
    const std::string state = cli_host_path("/var");
    ASSERT_EQ(mount("state", state.c_str(), "tmpfs", 0, "size=2m,mode=0755"), 0)
        << std::strerror(errno);
    ASSERT_TRUE(cli_lay_out_root());
    sw.start();
    program_result_t result;
    {
        const filler_c filler(state, 0);
        result = sw.configure("hostname edge\ninterface ethernet1/1");
    }
    sw.stop();
    umount2(state.c_str(), MNT_DETACH);
    EXPECT_THAT(
        result.output + result.errors,
        AllOf(HasSubstr("% The shell daemon did not take the name: " +
                        std::string(std::strerror(ENOSPC)) + "\n"),
              HasSubstr("% Cannot configure ethernet1/1: interface state is not available\n")));
}

} // namespace
