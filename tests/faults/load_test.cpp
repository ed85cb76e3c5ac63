// Many shells, and many commands.

#include "platform/runtime/component.h"
#include "platform/values/text.h"
#include "tests/faults/faults.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_component.h"

#include <csignal>
#include <filesystem>
#include <list>

using namespace testing;

namespace {

TEST(load, every_line_of_many_shells_is_recorded_once)
{
    const test_switch_c sw(FAULT_DEFINITIONS);
    const int shell_count = sized(6, 32), lines = sized(30, 300);
    ASSERT_EQ(change_colour(token_action::add_item, "steady"), CLI_OK);
    child_process_c churn([] {
        for (int i = 0;; ++i)
            if (change_colour(token_action::add_item, "c" + std::to_string(i + 8)) != CLI_OK ||
                change_colour(token_action::del_item, "c" + std::to_string(i)) != CLI_OK)
                if (i >= 8)
                    return 1;
    });

    std::list<background_shell_c> shells(shell_count);
    // Only a terminal gives help.
    std::list<terminal_session_c> askers(shell_count / 3);
    for (int line = 0; line < lines; line += 10) {
        int first = line;
        for (const background_shell_c& shell : shells) {
            shell.send("configure\n" + numbered("item %d\n", first, 10) +
                       "end\nshow running-config | count\ncolour steady\n");
            first += lines;
        }
        for (terminal_session_c& asker : askers) {
            ASSERT_TRUE(asker.prompts("switch#"));
            asker.clear();
            asker.press("colour ?");
        }
        for (terminal_session_c& asker : askers) {
            ASSERT_TRUE(asker.shows("steady"));
            ASSERT_TRUE(asker.prompts("switch# colour"));
            asker.press("\x15");
        }
    }
    for (background_shell_c& shell : shells)
        EXPECT_EQ(shell.finish(), 0) << shell.printed();
    kill(churn.pid(), SIGTERM);
    EXPECT_EQ(churn.wait(), 128 + SIGTERM);
    EXPECT_TRUE(sw.running_config() == "!\n" + numbered("item %d\n", 0, shell_count * lines));
}

struct usage_t {
    long kilobytes;
    long descriptors;
};

usage_t usage_of(pid_t pid)
{
    const std::string directory = "/proc/" + std::to_string(pid);
    const std::string status = cli_read_file(directory + "/status").value();
    return {std::atol(status.c_str() + status.find("RssAnon:") + 8),
            std::distance(std::filesystem::directory_iterator(directory + "/fd"), {})};
}

TEST(load, memory_and_descriptors_stay_flat)
{
    const test_switch_c sw(FAULT_DEFINITIONS);
    background_shell_c shell;
    const auto run = [&](int commands) {
        for (int i = 0; i < commands / 10; ++i)
            shell.send(text_format("configure\nitem %d\nno item %d\ninterface ethernet1/1-2\n"
                                   "description d%d\nvlan 5\nname n%d\nend\nshow hostname\n%s\n",
                                   i, i, i, i,
                                   i % 50 ? "nonsense" : "show running-config | count"));
        return shell.catches_up();
    };
    const pid_t pids[] = {shell.pid(), sw.pid_of("clis"), sw.pid_of("demo"), sw.pid_of("qeld")};
    ASSERT_TRUE(run(sized(500, 5000)));
    std::vector<usage_t> before;
    for (const pid_t pid : pids)
        before.push_back(usage_of(pid));
    ASSERT_TRUE(run(sized(2000, 100000)));

    for (size_t i = 0; i < before.size(); ++i) {
        const usage_t after = usage_of(pids[i]);
        std::printf("process %zu: %ld to %ld kB, %ld to %ld descriptors\n", i, before[i].kilobytes,
                    after.kilobytes, before[i].descriptors, after.descriptors);
        // The connection of a filter that has just ended may still be open.
        EXPECT_LE(after.descriptors, before[i].descriptors + 2);
#ifndef __SANITIZE_ADDRESS__ // It holds freed memory back.
        EXPECT_LE(after.kilobytes, before[i].kilobytes + 1024);
#endif
    }
}

TEST(load, one_refused_member_of_a_long_list_is_the_only_one_not_recorded)
{
    const test_switch_c sw(R"(component picky;
command "mark"; mode "/exec/configure/vlan"; syntax "mark"; keyword mark "Mark"; end;)");
    const auto mark = [](_cli_data_t* data, void*) -> int {
        const tlv_c* vlan = data->args.find("/exec/configure:<vlan-id-create-delete>");
        return vlan->to_string() == "1234" ? cli_cmd_error(data, "Not this one") : CLI_OK;
    };
    const test_component_c picky(
        sw, "picky", [&] { cli_register_cmd("mark", mark, nullptr); }, "/tmp/ready");
    ASSERT_TRUE(picky.wait_until_ready());

    const program_result_t result = sw.configure("vlan 2-2001\nmark");
    EXPECT_NE(result.status, 0);
    EXPECT_THAT(result.output + result.errors, HasSubstr("Not this one"));
    const std::string listing = sw.running_config();
    EXPECT_EQ(occurrences(listing, " mark\n"), 1999u);
    EXPECT_FALSE(Value(listing, ContainsRegex("vlan 1234\n +mark")));
}

} // namespace
