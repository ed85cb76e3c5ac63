#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/history_groups.h"
#include "cli_private/dispatch/prompt_template.h"
#include "platform/runtime/cmd_frontend.h"

namespace {

using Prompt = dispatcher_fixture_c;

TEST_F(Prompt, ShowsTheModeAndThePrivilegeOrTheLastResult)
{
    EXPECT_STREQ(dispatcher.get_prompt({.privilege = 1, .host_name = "sw"}), "sw> ");
    prepare({"configure", "interface ethernet1/1"});
    EXPECT_STREQ(dispatcher.get_prompt({.route_context = "default", .host_name = "sw"}),
                 "sw(config-if)# ");
    EXPECT_STREQ(dispatcher.get_prompt({.prompt_template = "\\I\\M\\$", .host_name = "sw"}),
                 "ethernet1/1(config-if)#");

    char name[] = "ready";
    fix_prompt_name = name;
    g_ret_code = -20;
    EXPECT_STREQ(dispatcher.get_prompt({}), "ready -20");
    g_cli_machine_error = 1;
    EXPECT_STREQ(dispatcher.get_prompt({}), "ready -20 (config-if)");
    run("end");
    EXPECT_STREQ(dispatcher.get_prompt({}), "ready -20 ()");
}

TEST(PromptTemplate, ReplacesItsEscapes)
{
    setenv("TZ", "UTC", 1);
    tzset();
    constexpr std::time_t hour = 3600;
    history_base = 10;
    history_length = 2;
    const prompt_request_t session{.privilege = 1,
                                   .user = "ada",
                                   .command_number = 7,
                                   .tty = "/dev/pts/3",
                                   .version = "9.2.1(3)"};
    const struct {
        const char* text;
        std::time_t now;
        const char* prompt;
    } cases[] = {
        {"\\u:\\l \\! \\#\\$", 0, "ada:3 12 7>"},
        {"\\d \\t \\T \\@", 309, "Thu Jan  1 00:05:09 12:05:09 12:05am"},
        {"\\T \\@", 13 * hour, "01:00:00 01:00pm"},
        {"\\@", 12 * hour + hour / 2, "12:30pm"},
        {"\\v \\V \\S\\s", 0, "9.2 9.2.1(3) Active"},
        {"\\101\\18\\777\\12", 0, "A18\37712"},
        {"\\\\\\w\\[\\e\\]\\", 0, "\\w\1\1\033\1\2"},
        {"\\I", 0, "1/1ospf 1"},
    };
    for (const auto& [text, now, prompt] : cases)
        EXPECT_EQ(expand_prompt_template(
                      text, session, "\031ex\031conf\031router ospf 1\031interface range 1/1", now),
                  prompt);
}

TEST(HistoryGroups, KeepTheirNumbers)
{
    EXPECT_EQ(find_history_group("/a"), 2);
    EXPECT_EQ(find_history_group("/exec"), 0);
    EXPECT_EQ(find_history_group("/b"), 3);
    EXPECT_EQ(find_history_group("/a"), 2);
}

} // namespace
