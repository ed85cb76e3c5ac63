/*
 * Checks the candidate configuration: editing it, committing it with or without confirmation,
 * rolling back, replacing it from a file and comparing it. The tests drive the command line with
 * scripts, where runs() is for those that should succeed and fails() for those that should not,
 * and with terminal sessions where two editors or a question are needed. After each step they
 * compare the running state, the saved configuration and the candidate file, since a failure may
 * change one of them and not the others.
 */
#include "platform/runtime/component.h"
#include "platform/runtime/server_requests.h"
#include "platform/values/fq.h"
#include "tests/config_files/fixture.h"
#include "tests/support/terminal_session.h"

#include <fstream>

namespace {

using candidate = config_files_t;

// Covers a changed value, ranges, an entry removed and entered again, interfaces that gain or lose
// switchport, and one interface made while another is removed.
constexpr char edits[] = R"(hostname two
no vlan 3-4
vlan 7-8
 name red
access-list b
 no permit 10.2.0.0/16
 permit 10.2.0.0/16
interface ethernet1/2
 no switchport
 ip address 10.9.9.9/24
interface ethernet1/4
 switchport
 switchport access vlan 7
interface loopback9
 description new
no interface loopback3
)";

// The edits are first made in the running configuration, to learn the state they lead to, and are
// rolled back. The same edits then go through the candidate and must lead to that same state, but
// not before the commit.
TEST_F(candidate, edits_take_effect_at_the_commit_and_a_rollback_undoes_them)
{
    save(sample_config);
    const std::string original = state();
    configure(edits);
    const std::string wanted = state();
    runs("rollback\ny");
    EXPECT_EQ(state(), original);

    runs(std::string("configure file\n") + edits);
    EXPECT_EQ(state(), original);
    EXPECT_THAT(runs("show candidate-config changed"),
                AllOf(HasSubstr("hostname two"), HasSubstr("no vlan 4"), Not(HasSubstr("ann"))));
    // Loading it again must not judge its interfaces by the running ones.
    EXPECT_EQ(runs("configure file\ncommit\nshow candidate-config changed"), "");
    EXPECT_EQ(state(), wanted);
    EXPECT_EQ(runs("commit"), "% No Changes\n");
    // The commit has to save as well, or the restart would bring the old state back.
    restart();
    EXPECT_EQ(state(), wanted);

    runs("rollback 1");
    EXPECT_EQ(state(), original);
    EXPECT_EQ(runs("rollback"), "% No changes found\n");
    EXPECT_EQ(fails("rollback 8"), "% Rollback number 8 doesn't exist\n");
}

TEST_F(candidate, a_second_editor_is_told_who_holds_the_lock)
{
    save("vlan 2");
    // This terminal stays open and keeps the lock, while runs() and fails() work from sessions of
    // their own.
    terminal_session_c first;
    ASSERT_TRUE(first.prompts("switch#"));
    first.run("configure file", "switch(config)#");
    first.run("vlan 5", "switch(config-vlan)#");
    EXPECT_THAT(fails("configure file"), HasSubstr("% candidate-config locked by "));
    EXPECT_THAT(fails("rollback"), HasSubstr("% Cannot rollback, candidate-config locked by "));
    // After "end" the session still edits the candidate, so it can neither start over nor roll
    // back nor clear it.
    first.run("end");
    EXPECT_THAT(first.run("configure file"), HasSubstr("already editing candidate-config"));
    EXPECT_THAT(first.run("rollback"), HasSubstr("Cannot call rollback"));
    EXPECT_THAT(first.run("clear candidate-config"), HasSubstr("Please exit file config mode"));

    // Going over to the running configuration gives the candidate up: another session can now open
    // it and finds vlan 5 there, while vlan 6 goes to the running configuration.
    first.run("configure terminal", "switch(config)#");
    first.run("vlan 6", "switch(config-vlan)#");
    EXPECT_EQ(runs("configure file\nshow candidate-config changed"), "vlan 5\n exit\n");
    EXPECT_THAT(sw.running_config(), AllOf(HasSubstr("vlan 6"), Not(HasSubstr("vlan 5"))));

    first.run("end");
    // The rollback asks twice, once for the running configuration and once for the candidate, so
    // the keys are sent one answer at a time. The bare return at the second question cancels it.
    first.press("rollback\r");
    ASSERT_TRUE(first.shows("Configuration is modified, continue with rollback?"));
    first.press("y\r");
    ASSERT_TRUE(first.shows("candidate-config is modified, continue with rollback?"));
    first.press("\r");
    ASSERT_TRUE(first.shows("% Rollback canceled"));
    EXPECT_EQ(runs("clear candidate-config\nshow candidate-config changed"), "");
}

// cdiff gives 0 with commands to run and 1 for no difference, so anything else must stop the
// command that called it and leave the files as they were.
TEST_F(candidate, nothing_is_lost_or_passes_for_done_without_a_working_cdiff)
{
    save("hostname one");
    runs("configure file\nhostname two");
    const std::string edited = sw.read(candidate_path), before = saved();
    sw.write("/config/other", "hostname three\n");
    // The empty script succeeds but prints nothing, which does not fit a difference. SIGHUP has
    // the number 1, so death by it could pass for the status that means no difference.
    for (const char* script : {"", "kill -HUP $$", "kill -KILL $$", "exit 2"}) {
        SCOPED_TRACE(script);
        replace_program("cdiff", script);
        EXPECT_THAT(fails("commit"), HasSubstr("% Couldn't commit candidate-config"));
        EXPECT_THAT(fails("rollback\ny"), HasSubstr("% Failed to setup rollback (cdiff)"));
        EXPECT_THAT(fails("configure replace file /config/other"), HasSubstr("config (cdiff)"));
        EXPECT_THAT(fails("show candidate-config changed"), HasSubstr("Couldn't compare"));
        EXPECT_EQ(sw.read(candidate_path), edited);
        EXPECT_EQ(saved(), before);
    }
    // Temporary files have names that begin with "cli_", and none may stay behind after a failure.
    for (const auto& file : std::filesystem::directory_iterator(cli_host_path("/tmp")))
        EXPECT_THAT(file.path().filename(), Not(HasSubstr("cli_")));
}

TEST_F(candidate, a_commit_that_fails_keeps_the_candidate_and_can_be_repeated)
{
    save("hostname one");
    const std::string before = saved();
    // Lets the commit get as far as saving and fail there.
    block_saves();
    EXPECT_THAT(fails("configure file\nhostname two\ncommit"), HasSubstr("(write mem)"));
    EXPECT_EQ(saved(), before);
    EXPECT_THAT(sw.read(candidate_path), HasSubstr("hostname two"));
    // Once saving works again, a plain commit has to succeed with the candidate that was kept.
    block_saves(false);
    runs("commit");
    EXPECT_THAT(saved(), HasSubstr("hostname two"));

    // The component refuses this line.
    sw.write(candidate_path, "hostname two\ninterface port-channel1\n channel-group 2\n");
    EXPECT_THAT(fails("commit"), HasSubstr("% Please enter 'rollback' to recover"));
    EXPECT_THAT(sw.read(candidate_path), HasSubstr("channel-group"));
    // What was refused must not reach the saved configuration either.
    EXPECT_THAT(saved(), Not(HasSubstr("port-channel")));
}

TEST_F(candidate, a_vlan_line_that_is_refused_when_its_mode_is_left_fails_the_commit)
{
    // Defines a command that nothing handles, so the line is known to the shell and is still
    // refused.
    sw.write("/orva/etc/cli/test.cli", R"(component clis;
command "without_handler"; mode "/exec/configure/vlan"; syntax "odd"; keyword odd "Odd"; end;
)");
    restart();
    // The refusal of "odd" comes when vlan 2 is left for vlan 3, and the lines after it succeed,
    // so the commit must remember the error until its end.
    EXPECT_THAT(fails("configure file\nvlan 2\nodd\nvlan 3\nname b\ncommit"),
                HasSubstr("% Error commiting candidate-config"));
    EXPECT_THAT(sw.read(candidate_path), HasSubstr("odd"));
}

TEST_F(candidate, follows_a_save_unless_it_has_edits)
{
    EXPECT_THAT(fails("commit"), HasSubstr("doesn't exist"));
    EXPECT_THAT(fails("commit accept"), HasSubstr("No commit is waiting"));
    runs("configure file\nhostname one\ncommit");
    // The candidate has no edits after the commit, so it takes over what is saved. Otherwise the
    // next commit would find vlan 8 as a difference.
    save("vlan 8");
    EXPECT_EQ(runs("commit"), "% No Changes\n");
    save("vlan 9");
    runs("configure file\nhostname two\ncommit");
    // Both vlans are still there: the commit brought the new hostname without undoing what was
    // saved in between.
    EXPECT_THAT(saved(),
                AllOf(HasSubstr("hostname two"), HasSubstr("vlan 8"), HasSubstr("vlan 9")));

    runs("configure file\nhostname three");
    save("vlan 10");
    // With edits waiting, the difference shows the edit alone and no line that would take vlan 10
    // away.
    EXPECT_EQ(runs("configure file\nshow candidate-config changed"), "hostname three\n");
}

TEST_F(candidate, edits_that_cannot_be_kept_at_the_end_of_a_script_fail_it)
{
    // Entering "this" runs the script, which moves the directory of the candidate away during the
    // edit. When the input ends, the edit has no place to be written to.
    replace_program("qel-cmd-this.sh", "cd \"$QEL_ROOT\"/bootflash/routing-sw && mv config gone");
    EXPECT_THAT(fails("configure file\ninterface loopback1\nthis"), HasSubstr("% Error saving"));
}

TEST_F(candidate, an_unconfirmed_commit_rolls_back_by_itself)
{
    sw.stop();
    // The server takes the speed from its environment as it starts, so it is set before the start
    // and removed right after, which keeps it from programs started later. At speed 4 the one
    // minute until the rollback takes 15 seconds, well within the 60 waited for.
    setenv("QEL_CLOCK_SPEED", "4", 1);
    sw.start();
    unsetenv("QEL_CLOCK_SPEED");
    save("hostname one");
    // This vlan is running but not saved, so the rollback has to return to the running state
    // before the commit and not just to the last save.
    configure("vlan 9");
    const std::string before = state();
    runs("configure file\nhostname two\ncommit confirmed 1");
    EXPECT_TRUE(cli_wait_until(std::chrono::seconds(60), [&] {
        return saved().find("unconfirmed") != std::string::npos;
    })) << sw.read("/var/log/clis.log");
    EXPECT_EQ(state(), before);
    // The commit that was undone stays available as the save before the newest one.
    EXPECT_THAT(saved(1), HasSubstr("hostname two"));
}

TEST_F(candidate, a_restart_undoes_a_commit_only_while_it_is_unconfirmed)
{
    runs("configure file\nhostname one\ncommit confirmed");
    // A plain commit confirms the one that is waiting and prints nothing; "commit accept" in the
    // next line does the same.
    EXPECT_EQ(runs("commit"), "");
    runs("configure file\nvlan 2\ncommit confirmed\ncommit accept");
    restart();
    const std::string confirmed = sw.running_config();
    EXPECT_THAT(confirmed, AllOf(HasSubstr("hostname one"), HasSubstr("vlan 2")));
    runs("configure file\nhostname two\ncommit confirmed");
    // This commit is still waiting, so the restart goes back to the configuration confirmed
    // before.
    restart();
    EXPECT_EQ(sw.running_config(), confirmed);
    // The edit that was undone is not lost: it shows up again as a change in the candidate.
    EXPECT_EQ(runs("configure file\nshow candidate-config changed"), "hostname two\n");
}

TEST_F(candidate, a_file_replaces_the_running_configuration_or_the_candidate)
{
    save(sample_config);
    const std::string original = state();
    configure(edits);
    // Keeps the edited configuration as a file, so it can be loaded after the running one has gone
    // back to the original.
    sw.write("/config/edited", sw.running_config());
    const std::string edited = state();
    // The save that it offers renumbers the file that was named.
    runs("configure replace /bootflash/routing-sw/pconfig.0\ny");
    EXPECT_EQ(state(), original);

    // Replaces the candidate alone, so the running state stays at the original.
    runs("configure replace candidate-configuration file /config/edited");
    EXPECT_EQ(state(), original);
    // The "y" asks for the waiting edits to be committed first. That commit reaches the running
    // configuration but cannot be saved, so the replacement stops and the candidate keeps the
    // edits.
    block_saves();
    fails("configure replace candidate-configuration /bootflash/routing-sw/pconfig.1\ny");
    EXPECT_THAT(sw.read(candidate_path), HasSubstr("hostname two"));
    EXPECT_EQ(state(), edited);

    const std::string kept = sw.read(candidate_path);
    // The first line is valid and the second is not. Vlan 30 must not stay in the candidate when
    // the load is given up.
    sw.write("/config/bad", "vlan 30\nno such thing\n");
    EXPECT_THAT(fails("configure replace candidate-configuration /config/bad\nn"),
                HasSubstr("Couldn't load /config/bad"));
    EXPECT_EQ(sw.read(candidate_path), kept);
    fails("configure replace /config/bad\nn");

    sw.write("/config/empty", "");
    EXPECT_EQ(fails("configure replace /config/empty"), "% /config/empty is an empty file\n");
    EXPECT_THAT(fails("configure replace /config/none"), HasSubstr("read permission"));
}

// A link inside the root leads to a directory outside it. The three forms of the command must
// refuse the file, and its hostname must reach neither the running configuration nor the
// candidate.
TEST_F(candidate, a_replacement_is_read_only_where_its_links_keep_to_its_file_system)
{
    namespace fs = std::filesystem;
    const fs::path outside = sw.outside("hostname taken\n");
    fs::create_directory_symlink(outside, cli_host_path("/config/away"));
    for (const char* command :
         {"configure replace /config/away/secret", "configure replace file /config/away/secret",
          "configure replace candidate-configuration /config/away/secret"})
        EXPECT_THAT(fails(command), HasSubstr("% /config/away/secret: Permission denied"))
            << command;
    EXPECT_THAT(state(), Not(HasSubstr("taken")));
    EXPECT_THAT(sw.read(candidate_path), Not(HasSubstr("taken")));
}

TEST_F(candidate, a_replacement_is_what_the_file_held_when_it_was_opened)
{
    const std::filesystem::path outside = sw.outside("hostname taken\n");
    save("hostname one");
    runs("configure file\nhostname two");
    sw.write("/config/new", "hostname wanted\n");

    // The question comes once the file has been found and opened.
    terminal_session_c terminal;
    ASSERT_TRUE(terminal.prompts("one#"));
    terminal.press("configure replace candidate-configuration /config/new\r");
    ASSERT_TRUE(terminal.shows("Candidate config is modified, Commit changes ?"));
    // The file is exchanged for a link while the question is open. The replacement has to go on
    // with the file it had already opened and not look up the name again.
    sw.swap_for_link("/config/new", outside / "secret");
    terminal.press("n\r");
    ASSERT_TRUE(terminal.prompts("one#"));
    EXPECT_THAT(sw.read(candidate_path),
                AllOf(HasSubstr("hostname wanted"), Not(HasSubstr("taken"))));
}

TEST_F(candidate, any_two_configurations_can_be_compared)
{
    // Two saves make "hostname one" the configuration of rollback 1. The vlan is running but not
    // saved, so the difference holds both the hostname and the vlan.
    save("hostname one");
    save("hostname two");
    configure("vlan 9");
    EXPECT_EQ(runs("show diff rollback 1 running-config | exclude exit"),
              "! Changes from rollback-config-1 to running-config\nhostname two\nvlan 9\n");
    EXPECT_THAT(runs("configure file\nvlan 3\nshow diff startup-config file candidate-config"),
                HasSubstr("vlan 3"));
    // Each pair holds two sides that cannot be compared and the message that tells why: equal
    // content, the same source twice, a name that leaves the directory, or a save that does not
    // exist.
    for (const auto& [sides, refusal] : {
             std::pair{"startup-config rollback 0", "% Idempotent operation\n"},
             {"running-config running-config", "% Source and destination are the same files\n"},
             {"running-config file ../pconfig.0", "% Invalid filename - ../pconfig.0\n"},
             {"rollback 5 running-config",
              "% Configuration file rollback-config-5 doesn't exist\n"},
         })
        EXPECT_EQ(fails(std::string("show diff ") + sides), refusal);
}

TEST_F(candidate, show_here_lists_the_current_mode_of_what_is_being_edited)
{
    save("vlan 2\nname a\nvlan 3\nname b");
    EXPECT_EQ(runs("configure terminal\nvlan 2\nshow here"), "vlan 2\n name a\n");
    EXPECT_EQ(runs("configure terminal\nvlan 2\nshow here | include name"), " name a\n");
    // While a file is edited, the mode is listed from the candidate, so the name is "c" and not
    // the "b" that is running.
    EXPECT_EQ(runs("configure file\nvlan 3\nname c\nshow here | include name"), " name c\n");
}

// The test process itself sends requests to an open editor, first as a stranger and then as a
// registered component. The same requests must fail before cli_init and work after it.
TEST_F(candidate, only_a_registered_component_may_edit_or_end_a_session)
{
    terminal_session_c editor;
    ASSERT_TRUE(editor.prompts("switch#"));
    editor.run("configure file", "switch(config)#");
    editor.run("vlan 5", "switch(config-vlan)#");
    // The editor's shell is addressed by its process id.
    const std::string shell = "clic-" + std::to_string(editor.pid());
    const auto send = [&](const char* request) {
        msg_c msg;
        msg.set(field::session_username, "ann");
        return cli_send_command(shell.c_str(), request, CLI_REASON_EXECUTE, msg, 1, nullptr);
    };
    // Puts the separator in front of a line, which is the form these calls take a command in.
    const auto fq = [](const char* line) { return CLI_FQ_SEPARATOR + std::string(line); };

    EXPECT_EQ(send("_cli_terminate_session_cmd"), CLI_ERROR_PERMISSION);
    EXPECT_NE(cli_db_handle_command_line(shell.c_str(), fq("vlan 6").c_str(), "", 0), 1);

    ASSERT_EQ(cli_init("tester", "", 0), CLI_OK);
    EXPECT_EQ(cli_db_handle_command_line(shell.c_str(), fq("vlan 7").c_str(), "", 0), 1);
    cli_db_del_command_line(shell.c_str(), fq("vlan 5").c_str());
    // The message carries nothing but a user name, so the request gives an error even from a
    // registered component.
    EXPECT_EQ(send(server_request::db_del_command_name), CLI_ERROR);
    EXPECT_EQ(send("_cli_terminate_session_cmd"), CLI_OK);
    EXPECT_TRUE(editor.shows("% Session terminated by ann at ?"));
    // Vlan 5 was deleted and vlan 7 added from outside, while vlan 6 was refused. The edit
    // outlives the ended session, and its lock is free again.
    EXPECT_EQ(runs("configure file\nshow candidate-config changed"), "vlan 7\n exit\n");
    EXPECT_EQ(send(server_request::db_add_command), CLI_ERROR);
    cli_shutdown();
}

} // namespace
