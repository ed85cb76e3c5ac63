/*
 * Drives a test switch through saving, erasing, replacing and loading its start-up configuration.
 * The usual path is to type a configuration, save it, restart, and compare the state with the one
 * before. Each save that succeeds moves the earlier files up one generation, the start-up file
 * being generation 0, so the order of saves decides what a test finds where. Answers to questions
 * are further lines of the same input, and input that ends without one cancels the command.
 */
#include "platform/aaa/aaa_rules.h"
#include "platform/aaa/identity.h"
#include "platform/runtime/server_requests.h"
#include "tests/config_files/fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using startup = config_files_t;

TEST_F(startup, a_saved_configuration_returns_after_a_restart_and_to_a_restarted_component)
{
    save(sample_config);
    const std::string before = state();
    EXPECT_THAT(saved(), AllOf(HasSubstr("! Command: write memory\n"), Not(HasSubstr("Secret123x")),
                               Not(HasSubstr("hello"))));
    configure("hostname unsaved");
    restart();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(runs("write memory"), "% Configuration not changed\n");

    sw.kill("demo");
    sw.start();
    EXPECT_EQ(state(), before);
}

TEST_F(startup, ten_generations_are_kept)
{
    for (int number = 0; number < 12; ++number)
        save("hostname h" + std::to_string(number));
    // Twelve saves leave h11 at age 0 and h2 at age 9, while h0 and h1 have dropped off the end.
    for (unsigned age = 0; age < 10; ++age)
        EXPECT_THAT(runs("show rollback " + std::to_string(age)),
                    HasSubstr("hostname h" + std::to_string(11 - age) + "\n"));
    EXPECT_TRUE(sw.exists("/disk/bootflash/routing-sw/pconfig.4"));
    EXPECT_FALSE(sw.exists("/disk/bootflash/routing-sw/pconfig.10"));
}

TEST_F(startup, a_kept_generation_is_read_by_no_one_who_may_not_read_the_configuration)
{
    sw.write(CLI_STARTUP_CONFIG, "hostname mine\nusername ann password Secret123x\n");
    const std::string first = cli_host_path(cli_saved_config_path(0));
    // Narrows the start-up file to its owner. The next save makes it generation 1, and the mode
    // has to go with it, as the file holds a password in clear text.
    ASSERT_EQ(chmod(first.c_str(), 0600), 0);
    save("hostname next");
    struct stat kept;
    ASSERT_EQ(stat(cli_host_path(cli_saved_config_path(1)).c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 07777, 0600u);
    EXPECT_THAT(saved(1), HasSubstr("Secret123x"));
}

TEST_F(startup, a_save_that_cannot_be_written_fails_and_moves_nothing)
{
    save("hostname old");
    const std::string before = saved();
    configure("hostname new");
    block_saves();
    EXPECT_THAT(fails("write memory"), HasSubstr("% Cannot save the configuration"));
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(saved(1), "");
    block_saves(false);
    // The failed attempt must not count as a save, or this one would find nothing to write.
    runs("write memory");
    EXPECT_THAT(saved(), HasSubstr("hostname new"));
}

TEST_F(startup, lines_that_no_longer_parse_are_reported_and_their_children_go_nowhere)
{
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, "interface ethernet1/1\n description kept\ninterface gone9\n"
                                 " description stray\nold-secret hunter2\nreload\nhost last\n");
    const std::string report = run_program({"qelctl", "start"}).errors;
    for (const char* line :
         {"0:3: invalid command, not applied: interface", "0:4:", "0:5:", "0:6:"})
        EXPECT_THAT(report, HasSubstr(line));
    EXPECT_THAT(report, Not(HasSubstr("hunter2")));
    EXPECT_EQ(sw.running_config(),
              "!\nhostname last\n!\ninterface ethernet1/1\n description kept\n");
}

TEST_F(startup, a_file_written_by_hand_loads_as_if_it_were_typed)
{
    // Abbreviated, with ranges and without indentation, so the loader has to follow the modes from
    // the commands themselves, as a session does.
    const std::string lines =
        "vlan 5-6\nname v\nint eth1/1-2\nswitchport\nswitchport access vlan 5\n"
        "exit\nhostname flat\n";
    configure(lines);
    const std::string typed = state();
    sw.write(CLI_STARTUP_CONFIG, lines);
    restart();
    EXPECT_EQ(state(), typed);
}

TEST_F(startup, erasing_asks_and_leaves_the_running_configuration_unsaved)
{
    EXPECT_EQ(runs("write erase"), "% Startup configuration does not exist\n");
    save("hostname one");
    runs("write erase\nn");
    EXPECT_THAT(fails("write erase"), HasSubstr("Canceled command"));
    EXPECT_TRUE(sw.exists(CLI_STARTUP_CONFIG));
    runs("write erase\ny");
    EXPECT_EQ(fails("show startup-config"), "% Startup configuration does not exist\n");
    EXPECT_THAT(runs("write memory\nshow startup-config"), HasSubstr("hostname one"));
    runs("write erase\ny");
    restart();
    EXPECT_EQ(sw.running_config(), "");
}

TEST_F(startup, configure_memory_applies_it_and_reports_a_bad_line)
{
    save("hostname one");
    configure("hostname two\nvlan 9");
    runs("configure memory");
    // The file is laid over the running configuration: its hostname wins, while vlan 9, which it
    // does not mention, stays.
    EXPECT_THAT(sw.running_config(), AllOf(HasSubstr("hostname one"), HasSubstr("vlan 9")));
    sw.write(CLI_STARTUP_CONFIG, "no such thing\n");
    fails("configure memory");
}

TEST_F(startup, a_copy_replaces_it_and_leaves_the_running_configuration_alone)
{
    configure("hostname one");
    EXPECT_EQ(runs("copy running-config startup-config\nwrite memory"),
              "% Configuration not changed\n");
    sw.write("/bootflash/other", "hostname other");
    runs("copy /bootflash/other startup-config\ny");
    EXPECT_THAT(saved(1), HasSubstr("hostname one"));
    EXPECT_EQ(runs("show hostname"), "one\n");
    restart();
    EXPECT_EQ(runs("show hostname"), "other\n");
}

TEST_F(startup, the_server_holds_other_users_to_their_roles)
{
    // Only the superuser can become somebody else.
    if (geteuid() != 0)
        return;
    constexpr uid_t nobody = 65534;
    const std::string name = aaa_user_name(nobody);
    // Gives 1 when the request is not even admitted.
    const auto as_nobody = [](const char* request, std::string_view label, const char* text) {
        // A child takes the other identity, because a superuser process that calls setuid() cannot
        // return to its own. A failed setuid() gives 0, so it cannot pass for a refusal.
        return child_process_c([=] {
                   msg_c msg;
                   msg.set(label, text);
                   return setuid(nobody) == 0 &&
                          cli_send_command(CLI_SERVER_COMPONENT, request, CLI_REASON_EXECUTE, msg,
                                           1, nullptr) == CLI_ERROR_PERMISSION;
               })
            .wait();
    };
    save("hostname one");
    const std::string before = saved();
    for (const char* request : {server_request::write_memory, server_request::erase_startup,
                                server_request::replace_startup, server_request::commit_confirm,
                                server_request::stop_commit_confirm})
        EXPECT_EQ(as_nobody(request, field::value, "vlan 2"), 1) << request;

    sw.write(AAA_RULES_FILE, "role saver\n permit write memory\n"
                             " permit copy running-config startup-config\nuser " +
                                 name + " saver\n");
    restart();
    // The role permits saving the running configuration, but neither a text of the user's own nor
    // a file that he may not read, so both requests must leave the saved one alone.
    as_nobody(server_request::replace_startup, field::value, "vlan 2");
    sw.write("/config/private", "vlan 3\n", 0600);
    as_nobody(server_request::replace_startup, field::filename, "/config/private");
    EXPECT_EQ(saved(), before);
    // The command text goes into a header line of the saved file. Only "save" may arrive there;
    // the part behind the line end would otherwise stand in the file as a command.
    as_nobody(server_request::write_memory, field::session_command, "save\nvlan 4");
    EXPECT_THAT(saved(), AllOf(HasSubstr("! By user: " + name + "\n! Command: save\n"),
                               Not(HasSubstr("vlan"))));
}

using restarting = config_files_t;

TEST_F(restarting, reload_and_reboot_save_on_request_and_halt_stops)
{
    for (const std::string command : {"reload", "reboot"}) {
        const pid_t server = sw.pid_of("clis");
        configure("hostname " + command);
        // The first n refuses the save, the second the restart. Without answers, as in the next
        // call, the command ends before it asks whether the user is sure.
        EXPECT_THAT(runs(command + "\nn\nn"), HasSubstr("Canceled " + command));
        EXPECT_THAT(runs(command), AllOf(HasSubstr("Canceled"), Not(HasSubstr("sure"))));
        EXPECT_EQ(sw.pid_of("clis"), server);
        runs(command + "\ny\ny");
        EXPECT_NE(sw.pid_of("clis"), server);
        EXPECT_EQ(runs("show hostname"), command + "\n");
    }
    EXPECT_THAT(runs("halt\ny"), HasSubstr("halting........"));
    EXPECT_NE(sw.shell("show hostname").status, 0);
}

TEST_F(restarting, nothing_restarts_after_a_failed_save_or_without_the_switchs_own_program)
{
    const pid_t server = sw.pid_of("clis");
    configure("hostname unsaved");
    block_saves();
    for (const std::string command : {"reload", "reboot", "halt"}) {
        EXPECT_THAT(fails(command + "\ny"), AllOf(HasSubstr("not saved"), Not(HasSubstr("sure"))));
        replace_program(command);
        // Here n skips the save and y confirms, so the command gets as far as starting its program
        // and fails there. The server has to be the same process afterwards.
        EXPECT_THAT(fails(command + "\nn\ny"), HasSubstr("exec failed with -500"));
    }
    EXPECT_EQ(sw.pid_of("clis"), server);
}

TEST_F(restarting, a_reload_takes_packages_and_offers_a_reboot_when_one_is_missing)
{
    // The directory does not exist yet: y confirms the reload, and n turns down the reboot offered
    // in its place.
    EXPECT_THAT(runs("reload packages /bootflash/extra\ny\nn"),
                AllOf(HasSubstr("reboot instead?"), HasSubstr("Canceled reload")));
    sw.write("/bootflash/extra/me.cli", R"(component clic;
command "clic_show_privilege"; mode "/exec"; syntax "whoami"; keyword whoami "Level"; end;
)");
    runs("reload packages /bootflash/extra\ny");
    EXPECT_THAT(runs("whoami"), HasSubstr("15"));
}

} // namespace
