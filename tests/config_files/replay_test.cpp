// A refused line of a configuration text takes the lines indented below it along, whichever
// command replays the text.
#include "tests/config_files/fixture.h"

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using replay = config_files_t;

TEST_F(replay, every_file_reader_leaves_a_refused_line_out_with_its_block)
{
    constexpr char text[] = "interface ethernet1/5\n description five\n!\nrouter bogus 1\n"
                            " description stray\n!\nend\n";
    sw.write("/bootflash/cfg1", text);
    EXPECT_THAT(fails("copy /bootflash/cfg1 running-config"),
                HasSubstr("/bootflash/cfg1:5: invalid command, not applied: description stray\n"));
    EXPECT_EQ(sw.running_config(), "!\ninterface ethernet1/5\n description five\n");

    // Run as commands, the block would land in the port before it.
    configure("no interface ethernet1/5");
    const program_result_t file =
        run_program({"qel", "-c", "configure terminal", "-f", cli_host_path("/bootflash/cfg1")});
    EXPECT_EQ(file.status, 1);
    EXPECT_THAT(file.output, HasSubstr(cli_host_path("/bootflash/cfg1") +
                                       ":5: invalid command, not applied: description\n"));
    EXPECT_EQ(sw.running_config(), "!\ninterface ethernet1/5\n description five\n") << "-f";

    // Cleared again, so that the port found afterwards is the work of the next reader alone.
    configure("no interface ethernet1/5");
    sw.write("/bootflash/script", std::string("configure terminal\n") + text);
    EXPECT_THAT(fails("run-script bootflash:script"),
                HasSubstr("bootflash:/script:6: invalid command, not applied: description\n"));
    EXPECT_EQ(sw.running_config(), "!\ninterface ethernet1/5\n description five\n") << "run-script";
}

TEST_F(replay, what_goes_on_behind_a_refused_line_is_left_out_with_it)
{
    constexpr char port[] = "interface ethernet1/5\n description five\n";
    sw.write("/bootflash/cont", std::string(port) +
                                    " bogus \\\n shutdown\nrouter bogus \\\n"
                                    " description stray\nbogus \\\n\nhostname after\n");
    // A blank line ends the line before it, and is nothing to skip. A refused line is named once,
    // by its first line.
    EXPECT_THAT(fails("copy /bootflash/cont running-config"),
                AllOf(HasSubstr("Invalid command(3)"), HasSubstr("Invalid command(5)"),
                      Not(HasSubstr("/bootflash/cont:4:")), Not(HasSubstr("/bootflash/cont:6:")),
                      Not(HasSubstr("/bootflash/cont:8:"))));
    const std::string applied = "!\nhostname after\n!\n" + std::string(port);
    EXPECT_EQ(sw.running_config(), applied);

    // A difference keeps such a line whole.
    sw.write(candidate_path, std::string("hostname after\n") + port + " bogus \\\n shutdown\n");
    EXPECT_THAT(fails("commit"),
                AllOf(HasSubstr("Invalid command(2)"), Not(HasSubstr("not applied: shutdown"))));
    EXPECT_EQ(sw.running_config(), applied);
}

constexpr char with_unknown_port[] =
    "interface ethernet1/4\n description four\ninterface ethernet1/49\n description missing\n";

TEST_F(replay, the_candidate_holds_what_the_start_took_even_a_port_that_is_not_there)
{
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, with_unknown_port);
    sw.start();
    const std::string before = sw.running_config();
    EXPECT_THAT(before, HasSubstr("ethernet1/49\n description missing"));
    EXPECT_EQ(runs("configure file\ncommit"), "% No Changes\n");
    // Only the new VLAN may show as changed. Were port 49 lost on the way into the candidate, it
    // would be listed here as well.
    EXPECT_EQ(runs("configure file\nvlan 7\nshow candidate-config changed"), "vlan 7\n exit\n");
    runs("commit");
    EXPECT_EQ(sw.running_config(), "!\nvlan 7\n" + before);
}

TEST_F(replay, the_candidate_holds_a_start_written_by_hand_as_the_start_took_it)
{
    // The server keeps a range as its members and a password as its hash.
    sw.stop();
    // The server will list this text in another form, so a candidate filled from the file as
    // written would differ from the running configuration before anyone edited it.
    sw.write(CLI_STARTUP_CONFIG, "hostname one\nusername ann password Secret123x\n"
                                 "peer-key hello\nvlan 2-4\n name blue\n");
    sw.start();
    const std::string before = sw.running_config();
    for (const char* unchanged : {"configure file\ncommit", "clear candidate-config\ncommit"}) {
        EXPECT_EQ(runs(unchanged), "% No Changes\n") << unchanged;
        EXPECT_EQ(sw.running_config(), before) << unchanged;
    }
    EXPECT_EQ(runs("rollback"), "% No changes found\n");
    EXPECT_EQ(runs("configure file\nvlan 7\nshow candidate-config changed"), "vlan 7\n exit\n");
    runs("commit");
    EXPECT_EQ(sw.running_config(), before + "!\nvlan 7\n");

    // One that is written again stands for itself, even where its time of change is set back.
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, "hostname one\nvlan 2-4\n");
    sw.start();
    struct stat loaded {};
    ASSERT_EQ(stat(cli_host_path(CLI_STARTUP_AS_LOADED).c_str(), &loaded), 0);
    sw.write(CLI_STARTUP_CONFIG, "hostname two\n");
    // Gives the rewritten file the access and modification times of the copy, so that a comparison
    // by modification time alone would take the copy for still valid.
    const timespec times[] = {loaded.st_atim, loaded.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, cli_host_path(CLI_STARTUP_CONFIG).c_str(), times, 0), 0);
    EXPECT_EQ(runs("clear candidate-config\nshow candidate-config"), "hostname two\n");
}

TEST_F(replay, the_start_as_it_was_taken_is_read_by_no_one_who_may_not_read_the_start)
{
    // Only the superuser can give a file away and become somebody else.
    if (geteuid() != 0)
        return;
    const std::string startup = cli_host_path(CLI_STARTUP_CONFIG);
    const std::string as_loaded = cli_host_path(CLI_STARTUP_AS_LOADED);
    constexpr uid_t nobody = 65534;
    // `mode`, `owner` and `group` are given to the start-up configuration. The copy is to have the
    // same owner and group, but only the owner's share of the mode: 0640 and 0644 both become
    // 0600, and 0400 stays 0400.
    const struct {
        mode_t mode;
        uid_t owner;
        gid_t group;
        mode_t kept;
    } cases[] = {
        {0600, 0, 0, 0600}, {0640, nobody, 1, 0600}, {0400, 0, 1, 0400}, {0644, 0, 0, 0600}};
    for (const auto& c : cases) {
        sw.stop();
        sw.write(CLI_STARTUP_CONFIG, "vlan 2-3\n", c.mode);
        ASSERT_EQ(chown(startup.c_str(), c.owner, c.group), 0);
        sw.start();
        struct stat kept {};
        ASSERT_EQ(stat(as_loaded.c_str(), &kept), 0) << std::oct << c.mode;
        EXPECT_EQ(kept.st_mode & 07777, c.kept) << std::oct << c.mode;
        EXPECT_EQ(kept.st_uid, c.owner) << std::oct << c.mode;
        EXPECT_EQ(kept.st_gid, c.group) << std::oct << c.mode;
    }

    // One who may read the start-up configuration, but not this copy, is given the file itself.
    ASSERT_EQ(chmod(cli_host_path("/").c_str(), 0755), 0);
    // Groups go first, for after `setuid` the process no longer has the right to change them. A
    // child does it because the test itself could not become the superuser again. The last case
    // above left the file at 0644 and the copy at 0600, so this user can open only the file.
    const auto read_as_nobody = [] {
        return child_process_c([] {
                   return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 &&
                          setuid(nobody) == 0 &&
                          std::string_view(cli_startup_config_as_loaded()) == CLI_STARTUP_CONFIG;
               })
            .wait();
    };
    EXPECT_EQ(read_as_nobody(), 1);
}

// Looks at the path itself and does not follow a link. A missing file gives 0, which equals none
// of the modes expected below, so it fails the comparison.
mode_t rights_of(std::string_view path)
{
    struct stat status {};
    return lstat(cli_host_path(path).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(replay, copies_of_the_start_give_no_rights_that_it_does_not)
{
    constexpr char snapshot[] = "/bootflash/routing-sw/config/.candidate-config.orig";
    // The candidate's owner may always edit it, and nobody else read it.
    const struct {
        mode_t startup, copies;
    } cases[] = {{0600, 0600}, {0640, 0600}, {0644, 0600}, {0400, 0600}, {0440, 0600}};
    for (const auto& c : cases) {
        sw.write(CLI_STARTUP_CONFIG, "hostname one\n", c.startup);
        // Makes the candidate and its snapshot anew from the start-up configuration with the
        // rights just set.
        runs("clear candidate-config");
        EXPECT_EQ(rights_of(candidate_path), c.copies) << std::oct << c.startup;
        EXPECT_EQ(rights_of(snapshot), c.copies) << std::oct << c.startup;
        EXPECT_THAT(runs("configure file\nvlan 9\nshow candidate-config changed"),
                    HasSubstr("vlan 9"));
        // Checked again, since saving the edit writes the candidate a second time.
        EXPECT_EQ(rights_of(candidate_path), c.copies) << "saved edits " << std::oct << c.startup;
    }
}

TEST_F(replay, what_replaces_the_start_keeps_the_rights_it_was_narrowed_to)
{
    constexpr char unconfirmed[] = "/bootflash/routing-sw/pconfig.unconfirmed";
    // None goes beyond its owner's, whatever the start-up configuration had.
    const struct {
        mode_t startup, kept;
    } cases[] = {{0600, 0600}, {0640, 0600}, {0400, 0600}};
    for (const auto [mode, kept] : cases) {
        sw.write(CLI_STARTUP_CONFIG, "hostname one\n", mode);
        runs("configure terminal\nhostname two\nend\nwrite memory");
        EXPECT_EQ(rights_of(CLI_STARTUP_CONFIG), kept) << std::oct << mode;
        // The former start-up configuration moves to number 1 and gains nothing: from 0400 it
        // stays 0400, while the new one beside it has 0600.
        EXPECT_EQ(rights_of(cli_saved_config_path(1)), mode & kept) << std::oct << mode;
        // The mode serves as a VLAN number that differs in each round, 384, 416 and 256, so that
        // there is always something to commit.
        runs("configure file\nvlan " + std::to_string(mode) + "\ncommit confirmed");
        EXPECT_EQ(rights_of(unconfirmed), kept) << std::oct << mode;
        runs("commit accept");
    }
}

TEST_F(replay, the_start_as_it_was_taken_is_gone_once_it_no_longer_stands_for_the_start)
{
    const auto restart_with = [&](mode_t mode) {
        sw.stop();
        sw.write(CLI_STARTUP_CONFIG, "vlan 2-3\n", mode);
        sw.start();
        // Shows that the copy is there too, since `rights_of` gives 0 for a missing file.
        // Otherwise its absence later would prove nothing.
        ASSERT_EQ(rights_of(CLI_STARTUP_AS_LOADED), mode);
    };
    // Narrowed by hand: the server sees to it by itself.
    restart_with(0600);
    ASSERT_EQ(chmod(cli_host_path(CLI_STARTUP_CONFIG).c_str(), 0400), 0);
    // The server does this in its own time, so the test asks every 10 milliseconds and gives up
    // after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sw.exists(CLI_STARTUP_AS_LOADED) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sw.exists(CLI_STARTUP_AS_LOADED));
    // The range is listed as written, which shows that the file itself is read and not the members
    // that the server keeps.
    EXPECT_EQ(runs("clear candidate-config\nshow candidate-config"), "vlan 2-3\n");

    // Replaced by the switch: at once.
    for (const char* replacing :
         {"configure terminal\nhostname two\nend\nwrite memory", "write erase\ny"}) {
        restart_with(0600);
        runs(replacing);
        EXPECT_FALSE(sw.exists(CLI_STARTUP_AS_LOADED)) << replacing;
    }
}

TEST_F(replay, a_start_replaced_by_a_link_stands_for_what_the_link_leads_to)
{
    // An older file, exactly as old as the start-up configuration that the server reads.
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, "vlan 2-3\n");
    sw.write("/bootflash/older", "hostname older\n");
    struct stat startup {};
    ASSERT_EQ(stat(cli_host_path(CLI_STARTUP_CONFIG).c_str(), &startup), 0);
    const timespec times[] = {startup.st_atim, startup.st_mtim};
    // The times match before the link is made, so a look through the link finds the same
    // modification time as the file that was loaded, and the two have to be told apart by
    // something else.
    ASSERT_EQ(utimensat(AT_FDCWD, cli_host_path("/bootflash/older").c_str(), times, 0), 0);
    sw.start();
    ASSERT_TRUE(sw.exists(CLI_STARTUP_AS_LOADED));

    const std::string link = cli_host_path(CLI_STARTUP_CONFIG);
    ASSERT_EQ(unlink(link.c_str()), 0);
    ASSERT_EQ(symlink(cli_host_path("/bootflash/older").c_str(), link.c_str()), 0);
    EXPECT_EQ(runs("clear candidate-config\nshow candidate-config"), "hostname older\n");
}

TEST_F(replay, a_refused_line_fails_every_command_that_would_apply_it_and_changes_nothing)
{
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, std::string("hostname one\n") + with_unknown_port +
                                     "router bogus 1\n hostname stray\n  deeper\n");
    sw.start();
    const std::string before = sw.running_config();
    EXPECT_THAT(before, Not(HasSubstr("stray")));
    EXPECT_THAT(fails("configure file"),
                AllOf(HasSubstr("candidate-config:6: invalid command, not applied: router"),
                      HasSubstr("candidate-config:7: invalid command, not applied: hostname"),
                      HasSubstr("candidate-config:8:"), HasSubstr("Couldn't load candidate")));
    // The differences keep the block below the line that no definition knows.
    for (const char* command :
         {"commit", "rollback", "configure replace /bootflash/routing-sw/pconfig.0"}) {
        EXPECT_THAT(fails(command), HasSubstr("invalid command, not applied: hostname stray"))
            << command;
        EXPECT_EQ(sw.running_config(), before) << command;
    }
}

TEST_F(replay, a_refused_line_in_a_nested_block_takes_only_its_own_lines_along)
{
    // Defines `policy`, `class` and `mark`, each valid only in the mode that the one before
    // enters, so that a line can stand three levels below an access list. `glass` is left without
    // a definition.
    sw.write("/orva/etc/cli/test.cli", R"cli(component demo;
mode-def "/exec/configure/acl-policy" "%s(config-acl-policy)";
mode-def "/exec/configure/acl-class" "%s(config-acl-class)";
command "demo_access_list"; mode "/exec/configure/access-list"; syntax "policy <list>";
    keyword policy "P"; string <list> "L"; key <list>; chmode "/exec/configure/acl-policy"; end;
command "demo_access_list"; mode "/exec/configure/acl-policy"; syntax "class <list>";
    keyword class "C"; string <list> "L"; key <list>; chmode "/exec/configure/acl-class"; end;
command "demo_access_list"; mode "/exec/configure/acl-class"; syntax "mark <list>";
    keyword mark "M"; string <list> "L"; key <list>; end;
)cli");
    restart();
    const std::string nested = "access-list a\n policy p1\n  class c1\n   mark kept\n"
                               "  glass c2\n   mark stray\n  class c3\n   mark three\n"
                               " permit 10.0.0.0/8\n";
    sw.write("/bootflash/nested", nested);
    EXPECT_THAT(fails("copy /bootflash/nested running-config"),
                HasSubstr("/bootflash/nested:6: invalid command, not applied: mark stray\n"));
    // Class `c1` has only its own mark, and `c3` and the `permit` line are back at their levels.
    EXPECT_EQ(sw.running_config(), "!\naccess-list a\n policy p1\n  class c1\n   mark kept\n"
                                   "  class c3\n   mark three\n permit 10.0.0.0/8\n");

    sw.write(candidate_path, nested);
    const std::string loading = fails("configure file");
    EXPECT_THAT(loading, AllOf(HasSubstr("candidate-config:5: invalid command, not applied: glass"),
                               HasSubstr("candidate-config:6:"), Not(HasSubstr("config:7:"))));
}

} // namespace
