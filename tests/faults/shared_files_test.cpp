// The files that the shells and the server share: what any process may do to them (hold them, cut
// them short, replace them, fill them with garbage) ends neither a shell nor the server, and holds
// them up no longer than the readers' patience. Only the switch's users can do it at all.

#include "platform/aaa/accounting_log.h"
#include "platform/aaa/identity.h"
#include "platform/log/syslog.h"
#include "platform/system/config_lock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "tests/faults/faults.h"
#include "tests/support/strangers.h"

#include <chrono>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;
using namespace std::chrono_literals;

namespace {

constexpr char SERVER_LOCK[] = "/var/run/lock.12";
constexpr char READERS[] = "/var/run/lock.12.readers";
/// An id that no account of the machine has, so that no account gives it a name.
const uid_t STRANGER = unused_uid();

/// A reader's slot, as a reading process makes one, held by this process: a writer takes it for
/// the slot of a process that lives.
struct planted_slot_t {
    planted_slot_t(const std::string& name, uint32_t word)
        : path(cli_host_path(READERS) + "/" + name),
          fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        set(word);
        EXPECT_EQ(flock(fd.get(), LOCK_SH), 0);
    }
    void set(uint32_t word) const { EXPECT_EQ(pwrite(fd.get(), &word, sizeof word, 0), 4); }

    std::string path;
    unique_fd_c fd;
};

class shared_files : public Test {
protected:
    shared_files()
    {
        sw.set("lock_patience", "200");
        sw.start();
    }

    /// A shell's configuration lines, which must not take a minute.
    program_result_t configure(const std::string& lines) const
    {
        return run_program({"/usr/bin/timeout", "-s", "KILL", "60", program_path("qel")},
                           "configure terminal\n" + lines + "\nend\n");
    }

    /// A change that the server lives through.
    void changes(const std::string& name) const
    {
        const pid_t server = sw.pid_of("clis");
        const auto started = std::chrono::steady_clock::now();
        const program_result_t result = configure("hostname " + name);
        EXPECT_EQ(result.status, 0) << name << "\n" << result.output << result.errors;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 30s) << name;
        ASSERT_EQ(kill(server, 0), 0) << "the server has died at " << name;
        EXPECT_THAT(sw.running_config(), HasSubstr("hostname " + name + "\n"));
    }

    test_switch_c sw{test_switch_c::stopped_t{}};
};

TEST_F(shared_files, a_reader_that_never_leaves_holds_up_no_change_for_long)
{
    const planted_slot_t stuck("1999999999", 1);
    changes("held");
    EXPECT_FALSE(sw.exists(cli_switch_path(stuck.path)));
    EXPECT_THAT(sw.read(CLI_SYSLOG_PATH), HasSubstr("1999999999 has read"));
    changes("again");

    // Nor does one that holds the record lock's read side.
    const unique_fd_c lock(open(cli_host_path(SERVER_LOCK).c_str(), O_RDONLY | O_CLOEXEC));
    struct flock reading {};
    reading.l_type = F_RDLCK;
    ASSERT_EQ(fcntl(lock.get(), F_SETLK, &reading), 0);
    changes("locked");
    changes("still");
    EXPECT_THAT(sw.read(CLI_SYSLOG_PATH), HasSubstr("writing without it"));
    // Meanwhile shells read as usual, whatever their number of reads.
    std::string lines;
    for (int line = 0; line < 20; ++line)
        lines += "show hostname\n";
    const program_result_t shown = sw.shell(lines);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(occurrences(shown.output, "still\n"), 20u);
}

TEST_F(shared_files, slots_raised_anew_after_each_removal_hold_up_only_the_first_change_long)
{
    // Each removed slot is followed at once by another, raised for ever too.
    child_process_c planting([] {
        for (int number = 1500000000;; ++number) {
            const planted_slot_t slot(std::to_string(number), 1);
            while (access(slot.path.c_str(), F_OK) == 0)
                usleep(200);
        }
        return 0;
    });
    ASSERT_TRUE(
        cli_wait_until(60s, [&] { return sw.exists(std::string(READERS) + "/1500000000"); }));
    std::string lines;
    for (int line = 0; line < 40; ++line)
        lines += "hostname h" + std::to_string(line) + "\n";
    const auto started = std::chrono::steady_clock::now();
    const program_result_t result = configure(lines + "hostname last");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname last\n"));
    // One wait of the whole patience, 200 ms, and short ones after it: not one of 200 ms a change.
    EXPECT_LT(took, 4s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    EXPECT_EQ(occurrences(sw.read(CLI_SYSLOG_PATH), "no longer waited for"), 1u);
}

TEST_F(shared_files, a_slot_changed_under_the_server_ends_nothing)
{
    const struct {
        const char* change;
        std::function<void(const planted_slot_t&)> make;
    } cases[] = {
        {"cut", [](const planted_slot_t& slot) { ASSERT_EQ(ftruncate(slot.fd.get(), 0), 0); }},
        {"garbage",
         [](const planted_slot_t& slot) {
             const std::string garbage(8192, '\xa5');
             ASSERT_EQ(pwrite(slot.fd.get(), garbage.data(), garbage.size(), 0), 8192);
         }},
        {"replaced",
         [](const planted_slot_t& slot) {
             const planted_slot_t other("0", 1);
             ASSERT_EQ(rename(other.path.c_str(), slot.path.c_str()), 0);
         }},
        {"raised", [](const planted_slot_t& slot) { slot.set(1); }},
    };
    int number = 1000000;
    for (const auto& [change, make] : cases) {
        const planted_slot_t slot(std::to_string(++number), 0);
        // Seen down by one change, and so mapped by the server.
        changes(std::string(change) + "-before");
        make(slot);
        changes(change);
    }
}

TEST_F(shared_files, what_is_no_slot_leaves_the_readers_folder_at_the_next_change)
{
    const std::string folder = cli_host_path(READERS);
    // Each of these would cost every later change a look.
    for (int number = 0; number < 2000; ++number)
        ASSERT_TRUE(unique_fd_c(open((folder + "/" + std::to_string(1200000000 + number)).c_str(),
                                     O_WRONLY | O_CREAT | O_CLOEXEC, 0644)));
    ASSERT_TRUE(
        unique_fd_c(open((folder + "/name").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)));
    ASSERT_EQ(mkfifo((folder + "/1300000000").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/nowhere", (folder + "/1300000001").c_str()), 0);
    // A slot that its reader is still making, and holds, stays.
    const unique_fd_c making(
        open((folder + "/1300000002").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_EQ(flock(making.get(), LOCK_SH), 0);
    changes("cleared");
    std::vector<std::string> left;
    DIR* directory = opendir(folder.c_str());
    ASSERT_NE(directory, nullptr);
    while (const dirent* entry = readdir(directory))
        if (entry->d_name[0] != '.')
            left.emplace_back(entry->d_name);
    closedir(directory);
    EXPECT_THAT(left, Contains("1300000002"));
    EXPECT_LT(left.size(), 5u);
}

TEST_F(shared_files, the_vlan_lines_of_a_shell_outlast_what_is_done_to_the_lock_files)
{
    // In place, under any process that has them open or mapped.
    const auto spoil_lock_files = [&](std::string_view contents) {
        DIR* directory = opendir(cli_host_path(CLI_LOCK_DIR).c_str());
        ASSERT_NE(directory, nullptr);
        while (const dirent* entry = readdir(directory)) {
            if (entry->d_name[0] == '.')
                continue;
            const unique_fd_c file(openat(dirfd(directory), entry->d_name,
                                          O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
            EXPECT_TRUE(file && cli_write_all(file.get(), contents)) << entry->d_name;
        }
        closedir(directory);
    };
    ASSERT_EQ(configure("vlan 6\nname six").status, 0);
    for (const std::string& contents :
         {std::string(), std::string("\xff\x01\n", 3), std::string(100000, 'g')}) {
        background_shell_c shell;
        ASSERT_TRUE(shell.catches_up());
        shell.send("configure\nvlan 7\nname seven\n");
        spoil_lock_files(contents);
        shell.send("exit\nvlan 8\nname eight\nend\nshow hostname\n");
        EXPECT_EQ(shell.finish(), 0) << shell.printed();
        EXPECT_THAT(shell.printed(), HasSubstr("switch")) << "the shell did not go on";
        EXPECT_THAT(sw.running_config(), AllOf(HasSubstr("name seven"), HasSubstr("name eight")));
        ASSERT_EQ(configure("no vlan 7-8").status, 0);
    }

    // One that holds the lock for ever fails the lines of the others, which go on.
    const unique_fd_c holder = cli_open_lock_file(CLI_VLAN_HOLDER);
    child_process_c holding([&] { return lockf(holder.get(), F_LOCK, 0) == 0 ? pause() : 1; });
    ASSERT_TRUE(cli_wait_until(60s, [&] { return lockf(holder.get(), F_TEST, 0) != 0; }));
    setenv("QEL_CLOCK_SPEED", "100", 1);
    const program_result_t held = configure("vlan 9\nname nine\nexit\nhostname after");
    unsetenv("QEL_CLOCK_SPEED");
    EXPECT_NE(held.status, 0);
    EXPECT_THAT(held.output, HasSubstr("Failed to run the commands. Please try again later."));
    EXPECT_THAT(sw.running_config(),
                AllOf(Not(HasSubstr("name nine")), HasSubstr("hostname after")));
}

/// One who is none of the switch's users.
int as_stranger(const std::function<bool()>& body)
{
    return as_user(STRANGER, {}, body);
}

TEST_F(shared_files, another_user_takes_no_part)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    ASSERT_EQ(configure("vlan 6\nname six").status, 0);
    const std::string accounted = sw.read(AAA_ACCOUNTING_LOG);
    ASSERT_THAT(accounted, HasSubstr("name six"));

    for (const std::string& path :
         {std::string(READERS) + "/" + std::to_string(STRANGER),
          std::string(CLI_LOCK_DIR) + "/x.lock", std::string(CLI_LOCK_DIR) + "/vlan.holder.lock",
          std::string(SERVER_LOCK), std::string(AAA_ACCOUNTING_LOG),
          std::string("/var/run/zeq/open/1073741824")})
        EXPECT_EQ(as_stranger([&] {
                      const std::string host = cli_host_path(path);
                      return open(host.c_str(), O_RDONLY | O_CLOEXEC) < 0 &&
                             open(host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666) < 0 &&
                             errno == EACCES;
                  }),
                  0)
            << path;
    // The service refuses the connection.
    EXPECT_EQ(as_stranger([] {
                  const zeq_binding_c own(ZEQ_SAP_ANY, "stranger");
                  return !zeq_request(own.get(), ZEQ_SAP_ACCOUNTING, AAA_ACCOUNTING_RECORD_OPCODE,
                                      "configure terminal ; hostname forged (SUCCESS)", 60s);
              }),
              0);
    EXPECT_EQ(as_stranger([] {
                  const program_result_t refused = run_program({"qel", "-c", "show hostname"});
                  return refused.status == 1 &&
                         refused.errors ==
                             "qel: " + std::to_string(STRANGER) + " is not a user of this switch\n";
              }),
              0);
    EXPECT_EQ(sw.read(AAA_ACCOUNTING_LOG), accounted);
}

TEST(switch_users, are_the_members_of_the_group_that_the_settings_name)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    constexpr gid_t users = 4243;
    test_switch_c sw{test_switch_c::stopped_t{}};
    sw.set("users_group", std::to_string(users));
    // Where an earlier layout let anyone add access points, only the users may now.
    const std::string access_points = cli_host_path("/var/run/zeq/open");
    ASSERT_TRUE(cli_make_directories(access_points, 01777));
    sw.start();
    for (const std::string& shared : {cli_host_path(CLI_LOCK_DIR), access_points}) {
        struct stat directory {};
        ASSERT_EQ(stat(shared.c_str(), &directory), 0);
        EXPECT_EQ(directory.st_gid, users) << shared;
        EXPECT_EQ(directory.st_mode & 07777, 03770u) << shared;
    }

    std::string lines;
    for (int line = 0; line < 20; ++line)
        lines += "show hostname\n";
    const struct {
        std::vector<gid_t> groups;
        int status;
    } cases[] = {{{users}, 0}, {{users + 1}, 1}, {{}, 1}};
    // A shell needs a user that the host knows; the host's database puts it in no group of these.
    constexpr uid_t nobody = 65534;
    for (const auto& [groups, status] : cases) {
        EXPECT_EQ(as_user(nobody, groups,
                          [&] {
                              const program_result_t shown = run_program({"qel"}, lines);
                              return shown.status == status &&
                                     occurrences(shown.output, "switch\n") == (status ? 0u : 20u);
                          }),
                  0)
            << groups.size();
        // The accounting service judges a sender as the shell judged itself: by its credentials.
        const std::string record = "configure terminal ; hostname by-" +
                                   std::to_string(groups.size() ? groups[0] : 0) + " (SUCCESS)";
        EXPECT_EQ(as_user(nobody, groups,
                          [&] {
                              const zeq_binding_c own(ZEQ_SAP_ANY, "member");
                              const auto answer =
                                  zeq_request(own.get(), ZEQ_SAP_ACCOUNTING,
                                              AAA_ACCOUNTING_RECORD_OPCODE, record, 60s);
                              return status ? !answer
                                            : answer && *zeq_payload_as<int32_t>(answer.get()) == 0;
                          }),
                  0)
            << groups.size();
        EXPECT_EQ(sw.read(AAA_ACCOUNTING_LOG).find(" user=" + aaa_user_name(nobody) + " pid=") !=
                          std::string::npos &&
                      sw.read(AAA_ACCOUNTING_LOG).find(record) != std::string::npos,
                  status == 0)
            << record;
    }
}

TEST(switch_users, cannot_narrow_or_replace_the_lock_files_that_all_shells_share)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as another user";
    constexpr gid_t users = 4243;
    constexpr uid_t member = 65534;
    test_switch_c sw{test_switch_c::stopped_t{}};
    sw.set("users_group", std::to_string(users));
    // What a member made in their place, as a shell could before: one narrowed, one a pipe.
    const struct {
        const char* name;
        bool shared;
    } files[] = {{CLI_VLAN_HOLDER, true}, {CLI_OWNERS_LOCK_FILES[0], false}};
    for (const auto& [name, shared] : files) {
        const std::string path = cli_lock_file_path(name);
        unlink(path.c_str());
        if (shared) {
            const unique_fd_c made(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            ASSERT_TRUE(made && fchown(made.get(), member, member) == 0);
        } else {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            ASSERT_EQ(lchown(path.c_str(), member, member), 0);
        }
    }
    sw.start();
    for (const auto& [name, shared] : files) {
        const std::string path = cli_lock_file_path(name);
        struct stat made {};
        ASSERT_EQ(lstat(path.c_str(), &made), 0) << name;
        EXPECT_TRUE(S_ISREG(made.st_mode)) << name;
        EXPECT_EQ(made.st_uid, geteuid()) << name;
        // The owner's is nobody else's to take.
        EXPECT_EQ(made.st_mode & 07777, shared ? 0660u : 0600u) << name;
        if (shared) {
            EXPECT_EQ(made.st_gid, users) << name;
        }
        EXPECT_EQ(as_user(member, {users},
                          [&] {
                              const unique_fd_c file(open(path.c_str(), O_RDWR | O_CLOEXEC));
                              return (shared
                                          ? file && fchmod(file.get(), 0600) != 0 && errno == EPERM
                                          : !file && errno == EACCES) &&
                                     unlink(path.c_str()) != 0;
                          }),
                  0)
            << name;
    }
    const program_result_t cleared = sw.shell("clear candidate-config\n");
    EXPECT_EQ(cleared.status, 0);
    EXPECT_THAT(cleared.output, Not(HasSubstr("Cannot lock")));
}

TEST_F(shared_files, the_accounting_log_names_each_record_s_true_sender)
{
    ASSERT_EQ(configure("hostname logged").status, 0);
    struct stat log {};
    ASSERT_EQ(stat(cli_host_path(AAA_ACCOUNTING_LOG).c_str(), &log), 0);
    EXPECT_EQ(log.st_mode & 07777, 0600u);

    // Whatever the text says, the user and the process are the sender's.
    aaa_accounting_log("x (SUCCESS) user=someone pid=1 cmd=write erase (SUCCESS)");
    EXPECT_THAT(sw.read(AAA_ACCOUNTING_LOG), ContainsRegex(" user=" + aaa_user_name(geteuid()) +
                                                           " pid=" + std::to_string(getpid()) +
                                                           " cmd=x \\(SUCCESS\\) user=someone"));

    // A log that an earlier layout let all write loses that at the next start, and keeps its
    // readers.
    sw.stop();
    ASSERT_EQ(chmod(cli_host_path(AAA_ACCOUNTING_LOG).c_str(), 0646), 0);
    sw.start();
    ASSERT_EQ(stat(cli_host_path(AAA_ACCOUNTING_LOG).c_str(), &log), 0);
    EXPECT_EQ(log.st_mode & 07777, 0644u);
}

} // namespace
