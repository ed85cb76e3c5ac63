// What a command writes for its user, and what only its owner may read or take, against another
// user of the machine. Only the superuser can become one, so those parts run only as root.

#include "platform/aaa/aaa_rules.h"
#include "platform/aaa/identity.h"
#include "platform/system/config_lock.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/values/string.h"
#include "tests/faults/faults.h"
#include "tests/support/strangers.h"
#include "tests/support/terminal_session.h"

#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

namespace {

/// No account or group of the machine has these.
const uid_t STRANGER = unused_uid();
const gid_t USERS = unused_uid(STRANGER + 1);

struct stat status_of(const std::string& host_path)
{
    struct stat status {};
    lstat(host_path.c_str(), &status);
    return status;
}

class private_files : public Test {
protected:
    private_files()
    {
        sw.set("users_group", std::to_string(USERS));
        sw.start();
        // Others reach the shared folders, as on a switch.
        chmod(cli_host_path("/").c_str(), 0755);
    }

    /// A shell's lines, which must not take a minute.
    program_result_t shell(const std::string& lines) const
    {
        return run_program({"/usr/bin/timeout", "-s", "KILL", "60", program_path("qel")}, lines);
    }

    /// Saves the hostnames "one" and then "two", so that a saved configuration is kept of each.
    void save_two_configurations() const
    {
        for (const char* name : {"one", "two"})
            ASSERT_EQ(shell(std::string("configure terminal\nhostname ") + name +
                            "\nend\nwrite memory\nclear candidate-config\n")
                          .status,
                      0);
    }

    /// Makes a file, or with `target` a link, at a path of the switch as another user.
    void plant(const std::string& path, const std::string& target = {}) const
    {
        const std::string host = cli_host_path(path);
        ASSERT_EQ(as_user(STRANGER, {},
                          [&] {
                              return target.empty()
                                         ? unique_fd_c(open(host.c_str(),
                                                            O_WRONLY | O_CREAT | O_EXCL, 0666)) &&
                                               chmod(host.c_str(), 0666) == 0
                                         : symlink(target.c_str(), host.c_str()) == 0;
                          }),
                  0)
            << path;
    }

    test_switch_c sw{test_switch_c::stopped_t{}};
};

TEST_F(private_files, a_pipe_or_redirection_writes_through_nothing_that_another_user_left)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    ASSERT_EQ(sw.configure("hostname private-name").status, 0);
    const std::filesystem::path outside = sw.outside("kept");
    background_shell_c shell;
    const std::string base = "/volatile/qel_diff_1_" + aaa_user_name(geteuid()) + "_" +
                             std::to_string(shell.pid()) + "_show_hostname";
    // A file that anyone may read, where this run's output goes; a link where the last one goes.
    plant(base + ".new");
    plant(base + ".old", outside / "secret");
    plant("/volatile/shared");
    shell.send("show hostname | diff\nshow hostname >> volatile:shared\n"
               "show hostname > volatile:shared\n");
    ASSERT_TRUE(shell.catches_up());
    EXPECT_EQ(occurrences(shell.printed(), "is another user's file"), 3u) << shell.printed();
    EXPECT_EQ(cli_read_file(outside / "secret"), "kept");
    EXPECT_EQ(sw.read(base + ".new"), "");
    EXPECT_EQ(sw.read("/volatile/shared"), "");

    // Where nobody else has been, the files are the user's alone.
    for (const char* end : {".new", ".old"})
        std::filesystem::remove(cli_host_path(base + end));
    shell.send("show hostname | diff\nshow hostname | diff\nshow hostname >> volatile:own\n");
    ASSERT_TRUE(shell.catches_up());
    for (const std::string& path : {base + ".new", base + ".old", std::string("/volatile/own")}) {
        EXPECT_EQ(sw.read(path), "private-name\n") << path;
        const struct stat status = status_of(cli_host_path(path));
        EXPECT_EQ(status.st_mode & 07777, 0600u) << path;
        EXPECT_EQ(status.st_uid, geteuid()) << path;
    }
    // A refused line fails the shell's exit status, and nothing more.
    EXPECT_EQ(shell.finish(), 1);
}

TEST_F(private_files, a_fifo_is_refused_at_once_as_a_target_or_a_script)
{
    ASSERT_EQ(mkfifo(cli_host_path("/volatile/pipe").c_str(), 0600), 0);
    const program_result_t result =
        shell("show hostname >> volatile:pipe\nshow hostname > volatile:pipe\n"
              "run-script volatile:pipe\n");
    // It ends by itself, with the refusal of the script as its status.
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_EQ(occurrences(result.output, "pipe is not a regular file"), 3u) << result.output;
}

TEST_F(private_files, an_edited_output_goes_to_a_file_of_the_user_s_own)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    // The editor leaves the text as it is.
    sw.write("/tmp/bin/nano", "#!/bin/sh\nexit 0\n", 0755);
    setenv("PATH", (cli_host_path("/tmp/bin") + ":" + std::getenv("PATH")).c_str(), 1);
    const std::filesystem::path outside = sw.outside("kept");
    plant("/volatile/cmd_output", outside / "secret");
    plant("/volatile/theirs");

    terminal_session_c terminal;
    ASSERT_TRUE(terminal.prompts("switch#"));
    EXPECT_THAT(terminal.run("show hostname | edit"),
                HasSubstr("volatile:cmd_output is not a file of your own"));
    EXPECT_THAT(terminal.run("show hostname | edit theirs"), HasSubstr("exists already"));
    EXPECT_EQ(cli_read_file(outside / "secret"), "kept");
    EXPECT_EQ(sw.read("/volatile/theirs"), "");

    std::filesystem::remove(cli_host_path("/volatile/cmd_output"));
    for (const char* line :
         {"show hostname | edit", "show hostname | edit", "show hostname | edit mine"})
        EXPECT_THAT(terminal.run(line), HasSubstr("The text is in volatile:")) << line;
    for (const char* path : {"/volatile/cmd_output", "/volatile/mine"}) {
        EXPECT_EQ(sw.read(path), "switch\n") << path;
        EXPECT_EQ(status_of(cli_host_path(path)).st_mode & 07777, 0600u) << path;
    }
    // Nothing of the editor's is left behind.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cli_host_path("/volatile")))
        files += entry.path().filename().native().starts_with('.');
    EXPECT_EQ(files, 0u);
}

TEST_F(private_files, only_the_owner_takes_the_candidate_s_lock_and_its_holder_works_no_terminal)
{
    const std::string lock = cli_lock_file_path("candidate-config");
    EXPECT_EQ(status_of(lock).st_mode & 07777, 0600u);
    if (geteuid() == 0) {
        EXPECT_EQ(as_user(STRANGER, {USERS},
                          [&] {
                              return open(lock.c_str(), O_RDWR | O_CLOEXEC) < 0 &&
                                     open(lock.c_str(), O_RDONLY | O_CLOEXEC) < 0 &&
                                     errno == EACCES;
                          }),
                  0);
    }
    // Whoever holds it, their name shows as text.
    fixed_string_c holder, since;
    ASSERT_TRUE(cli_lock_config_file("candidate-config", "ev\x1b]0;il\x07\r", holder, since));
    const program_result_t refused = shell("configure file\n");
    EXPECT_THAT(refused.output, HasSubstr("candidate-config locked by ev^[]0;il^G^M at "));
    EXPECT_EQ(refused.output.find('\x1b'), std::string::npos);
    ASSERT_TRUE(cli_unlock_config_file("candidate-config"));
    const program_result_t edited = shell("configure file\nvlan 7\nend\nshow candidate-config\n");
    EXPECT_THAT(edited.output, HasSubstr("vlan 7"));
}

TEST_F(private_files, saved_configurations_are_read_by_their_owner_alone_and_shown_by_role)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    ASSERT_NO_FATAL_FAILURE(save_two_configurations());
    const std::string kept[] = {CLI_STARTUP_CONFIG, cli_saved_config_path(1),
                                "/bootflash/routing-sw/config/candidate-config",
                                "/bootflash/routing-sw/config/.candidate-config.orig"};
    for (const std::string& path : kept) {
        const struct stat status = status_of(cli_host_path(path));
        EXPECT_EQ(status.st_mode & 07777, 0600u) << path;
        // Even one in the file's own group.
        EXPECT_EQ(as_user(STRANGER, {USERS, status.st_gid},
                          [&] { return open(cli_host_path(path).c_str(), O_RDONLY) < 0; }),
                  0)
            << path;
    }

    // What an earlier layout let the group read, it no longer does once the server starts.
    sw.stop();
    ASSERT_EQ(chmod(cli_host_path(cli_saved_config_path(1)).c_str(), 0640), 0);
    sw.start();
    EXPECT_EQ(status_of(cli_host_path(cli_saved_config_path(1))).st_mode & 07777, 0600u);

    // A member whose role may see the configuration sees the saved ones through the server.
    sw.write(AAA_RULES_FILE, "user nobody network-admin\n");
    constexpr uid_t nobody = 65534;
    EXPECT_EQ(as_user(nobody, {USERS},
                      [&] {
                          const program_result_t shown =
                              shell("show rollback 1\nshow diff rollback 1 startup-config\n");
                          std::printf("%s", shown.output.c_str());
                          return shown.output.find("hostname one") != std::string::npos &&
                                 shown.output.find("hostname two") != std::string::npos &&
                                 shown.output.find("%") == std::string::npos;
                      }),
              0);
    // And may roll back to one, leaving the candidate, which only the owner edits, as it was.
    EXPECT_EQ(as_user(nobody, {USERS},
                      [&] {
                          const program_result_t rolled = shell("rollback 1\n");
                          std::printf("%s", rolled.output.c_str());
                          return rolled.status == 0;
                      }),
              0);
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname one"));

    // Not while the owner has changes in it, which a commit would apply over the rollback.
    ASSERT_EQ(shell("configure terminal\nhostname three\nend\nwrite memory\nconfigure file\n"
                    "vlan 9\nend\n")
                  .status,
              0);
    EXPECT_EQ(as_user(nobody, {USERS},
                      [&] {
                          const program_result_t refused = shell("rollback 1\ny\n");
                          std::printf("%s", refused.output.c_str());
                          return refused.output.starts_with(
                              "% Cannot rollback, candidate-config is modified and only its "
                              "owner may reset it\n");
                      }),
              0);
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname three"));
    EXPECT_THAT(shell("show candidate-config changed\n").output, HasSubstr("vlan 9"));
}

} // namespace

TEST_F(private_files, a_member_s_rollback_waits_for_the_owner_s_edits_of_the_candidate)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    ASSERT_NO_FATAL_FAILURE(save_two_configurations());
    // A shell needs an account of the machine: this one's, whatever its name.
    constexpr uid_t member = 65534;
    sw.write(AAA_RULES_FILE, "user " + aaa_user_name(member) + " network-admin\n");
    const auto member_rolls_back = [&](const std::string& expected) {
        return as_user(member, {USERS}, [&] {
            const program_result_t rolled = shell("rollback 1\n");
            std::printf("%s", rolled.output.c_str());
            return expected.empty() ? rolled.status == 0
                                    : rolled.output.find(expected) != std::string::npos;
        });
    };

    // The owner's edit is not written yet, and the lock is all there is to see of it.
    background_shell_c owner;
    owner.send("configure file\nvlan 11\n");
    fixed_string_c holder, since;
    while (!cli_config_file_lock_held("candidate-config", holder, since)) {
        ASSERT_EQ(kill(owner.pid(), 0), 0) << owner.printed();
        usleep(1000);
    }
    EXPECT_EQ(member_rolls_back("% Cannot rollback, candidate-config locked by " +
                                aaa_user_name(geteuid()) + " at "),
              0);
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname two"));

    // Once the owner is done with it and it holds nothing new, the member rolls back.
    owner.send("end\n");
    EXPECT_EQ(owner.finish(), 0) << owner.printed();
    ASSERT_EQ(shell("clear candidate-config\n").status, 0);
    EXPECT_EQ(member_rolls_back(""), 0);
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname one"));
}
