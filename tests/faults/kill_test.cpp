// Processes that die at the worst moment.

#include "platform/system/saved_config.h"
#include "platform/values/text.h"
#include "tests/faults/faults.h"

#include <csignal>
#include <random>
#include <thread>

using namespace testing;

namespace {

constexpr int KILLED = 128 + SIGKILL;

/// Adds colours until one is refused, and notes each that was acknowledged in a file.
int register_colours(const test_switch_c& sw, int round)
{
    std::string lines;
    for (int i = 0; i < 20; ++i) {
        const std::string name = text_format("c%d-%d-", round, i);
        if (change_colour(token_action::add_item, name) != CLI_OK)
            break;
        lines += "colour " + name + "\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sw.write("/tmp/colours", sw.read("/tmp/colours") + lines);
    return 0;
}

TEST(kills, at_random_moments_lose_nothing_that_was_acknowledged)
{
    const char* seed = std::getenv("QEL_SEED");
    std::mt19937 random(seed ? std::atoi(seed) : 1);
    const test_switch_c sw(FAULT_DEFINITIONS);
    const std::string items = numbered("item %d\n", 1, 100);
    ASSERT_EQ(sw.configure("generation 0\n" + items + "end\nwrite memory\nconfigure").status, 0);

    const char* const victims[] = {"clis", "qeld", "demo", "qel"};
    int saved_generation = 0;
    int cut_short = 0;
    for (int round = 1; round <= sized(8, 200); ++round) {
        const std::string victim = victims[round % 4];
        const bool commits = round / 4 % 2;
        SCOPED_TRACE(text_format("round %d: %s, commit %d", round, victim.c_str(), commits));
        const auto lines = [&](int generation) {
            return text_format(commits ? "configure file\ngeneration %d\ncommit\n"
                                       : "configure\ngeneration %d\nend\nwrite memory\n",
                               generation);
        };

        // An undisturbed turn shows that no lock is left, and how long the work takes here.
        background_shell_c shell;
        ASSERT_TRUE(shell.catches_up());
        const cli_duration_t start = cli_clock_now();
        const program_result_t calm = sw.shell("write memory\n" + lines(2 * round - 1));
        ASSERT_EQ(calm.status, 0) << calm.output << calm.errors;
        const auto span = (cli_clock_now() - start) / (commits ? 1 : 3);
        saved_generation = 2 * round - 1;

        const pid_t pid = victim == "qel" ? shell.pid() : sw.pid_of(victim);
        child_process_c registrar([&] { return register_colours(sw, round); });
        background_shell_c newcomer;
        shell.send(lines(2 * round));
        std::this_thread::sleep_for(span * (random() % 1000) / 1000);
        if (victim == "qel") {
            kill(pid, SIGKILL);
            // The newcomer may be registering just now.
            if (round % 8 == 3)
                kill(newcomer.pid(), SIGKILL);
        } else {
            sw.kill(victim);
        }
        const int status = shell.finish();
        if (const int welcomed = newcomer.finish(); welcomed != KILLED || round % 8 != 3) {
            EXPECT_LT(welcomed, 128) << newcomer.printed();
        }
        ASSERT_EQ(registrar.wait(), 0);
        if (victim != "qel" || status != KILLED) {
            EXPECT_LT(status, 128) << shell.printed();
            EXPECT_TRUE(status == 0 || !shell.printed().ends_with("mark1\n")) << "failed silently";
        }
        cut_short += status != 0;

        const std::string saved = sw.read(CLI_STARTUP_CONFIG);
        const auto holds = [&](int n) {
            return occurrences(saved, text_format("\ngeneration %d\n", n)) == 1;
        };
        ASSERT_THAT(saved, AllOf(HasSubstr(items), EndsWith("\nend\n")));
        ASSERT_TRUE(holds(2 * round) || (status != 0 && holds(saved_generation)))
            << status << shell.printed();

        sw.start();
        ASSERT_THAT(sw.running_config(), HasSubstr(items));
        const program_result_t colours = sw.shell(sw.read("/tmp/colours"));
        ASSERT_EQ(colours.status, 0) << colours.output << colours.errors;
    }
    RecordProperty("cut_short", cut_short);
}

TEST(kills, during_a_start_leave_the_registrations_whole)
{
    const char* seed = std::getenv("QEL_SEED");
    std::mt19937 random(seed ? std::atoi(seed) : 1);
    const test_switch_c sw(FAULT_DEFINITIONS);
    ASSERT_EQ(change_colour(token_action::add_item, "kept"), CLI_OK);
    ASSERT_EQ(sw.configure("hostname edge\nitem 1\nend\nwrite memory").status, 0);
    const std::string listing = sw.running_config();

    for (int round = 1; round <= sized(12, 60); ++round) {
        // The server in turn, and the component: each while the component registers.
        const std::string victim = round % 2 ? "demo" : "clis";
        SCOPED_TRACE(text_format("round %d: %s", round, victim.c_str()));
        const auto demo_pid = [&] {
            return text_to_number<pid_t>(text_trim(sw.read("/var/run/demo.pid"))).value_or(0);
        };
        const pid_t old_demo = demo_pid();
        sw.kill("demo");
        const cli_duration_t start = cli_clock_now();
        const auto started = std::chrono::steady_clock::now();
        child_process_c starter([] { return run_program({"qelctl", "start"}).status; });
        ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1),
                                   [&] { return demo_pid() != 0 && demo_pid() != old_demo; }));
        std::this_thread::sleep_for((cli_clock_now() - start) * (random() % 1000) / 500);
        kill(sw.pid_of(victim), SIGKILL);
        starter.wait();
        // Not the whole time-out of a component that waits for a server that has gone.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));

        sw.start();
        EXPECT_EQ(sw.running_config(), listing);
        const program_result_t shown = sw.shell("show hostname\ncolour kept");
        ASSERT_EQ(shown.status, 0) << shown.output << shown.errors;
        EXPECT_EQ(shown.output, "edge\n");
    }
}

TEST(kills, a_restarted_component_gets_its_lines)
{
    const test_switch_c sw;
    ASSERT_EQ(sw.configure("hostname edge\nvlan 2-900\nvlan 7\nname seven\n"
                           "access-list a\npermit 10.9.0.0/16\ndeny 10.0.0.0/8\n"
                           "interface ethernet1/1-3\nno switchport\nshutdown\n"
                           "interface ethernet1/2\nip address 10.1.1.1/24\n"
                           "interface ethernet1/5\nchannel-group 4\nline vty 3\nlength 50")
                  .status,
              0);
    const char shows[] = "show hostname\nshow vlan\nshow access-list\nshow interface\nshow line";
    const std::string before = sw.shell(shows).output, listing = sw.running_config();
    ASSERT_THAT(before, AllOf(HasSubstr("seven"), HasSubstr("10.1.1.1")));

    sw.kill("demo");
    setenv("QEL_CLOCK_SPEED", "30", 1);
    const program_result_t lost = sw.configure("hostname lost");
    unsetenv("QEL_CLOCK_SPEED");
    EXPECT_NE(lost.status, 0);
    EXPECT_NE(lost.output + lost.errors, "");
    sw.start();
    EXPECT_EQ(sw.shell(shows).output, before);
    EXPECT_EQ(sw.running_config(), listing);
}

TEST(kills, a_shell_that_dies_in_its_vlan_lines_leaves_their_lock_free)
{
    const test_switch_c sw;
    background_shell_c shell;
    shell.send("configure\nvlan 2\nname lost\n");
    ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1),
                               [&] { return occurrences(sw.running_config(), "vlan 2") > 0; }));
    kill(sw.pid_of("demo"), SIGSTOP);
    shell.send("end\n");
    ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1),
                               [&] { return !sw.read("/var/lock/vlan.holder.lock").empty(); }));
    kill(shell.pid(), SIGKILL);
    EXPECT_EQ(shell.finish(), KILLED);
    kill(sw.pid_of("demo"), SIGCONT);

    // This one ends within the mode.
    EXPECT_EQ(sw.shell("configure\nvlan 3\nname kept").status, 0);
    EXPECT_THAT(sw.running_config(), HasSubstr("name kept"));
}

TEST(kills, a_shell_outlives_its_server)
{
    const test_switch_c sw(FAULT_DEFINITIONS);
    background_shell_c shell;
    ASSERT_TRUE(shell.catches_up());
    sw.kill("clis");
    shell.send("configure\nitem 1\nend\n");
    ASSERT_TRUE(shell.catches_up());
    EXPECT_THAT(shell.printed(), ContainsRegex("mark1\n.*[a-z]+ [a-z]+.*mark2"));

    sw.start();
    ASSERT_EQ(sw.configure("item 2").status, 0);
    shell.send("configure\nitem 3\nend\nwrite memory\n");
    EXPECT_EQ(shell.finish(), 1);
    EXPECT_THAT(shell.printed(), HasSubstr("start a new shell"));
    EXPECT_EQ(sw.running_config(), "!\nitem 2\n");
    EXPECT_THAT(sw.read(CLI_STARTUP_CONFIG), HasSubstr("item 2"));
}

TEST(kills, a_shell_that_outlived_a_restart_names_the_component_it_cannot_reach)
{
    const test_switch_c sw(FAULT_DEFINITIONS);
    background_shell_c shell;
    ASSERT_TRUE(shell.catches_up());
    ASSERT_EQ(run_program({"qelctl", "restart"}).status, 0);
    shell.send("configure\nitem 1\nend\n");
    EXPECT_EQ(shell.finish(), 1);
    EXPECT_EQ(shell.printed(),
              "mark1\n% cli: the switch was stopped or restarted; start a new shell\n"
              "% cli: couldn't communicate with DEMO, possibly not running\n");
}

} // namespace
