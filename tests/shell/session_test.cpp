// A named configuration session as its user and the switch's records see it.
#include "platform/aaa/accounting_log.h"
#include "platform/runtime/ssnmgr.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

#include <cstring>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// Drives a real shell against a test switch to check that a configuration session keeps its own
// dynamic values, buffered lines and accounting records. The first test uses the small demo
// component defined here, whose color values come from the dynamic string "colors", and follows
// one terminal through s1, s2 and terminal configuration before it reads the records. The other
// two feed whole scripts to a shell and look at the output and the files left on the switch.
constexpr char definitions[] = R"cli(
component demo;
session-aware;
command "demo_paint"; mode "/exec/configure"; syntax "paint <color>";
    keyword paint "Paint the switch"; string <color> "A color" dynamic "colors"; end;
)cli";

// The prompt carries no session name, so s1 and s2 look the same here.
const std::string session_prompt = "switch(config-s)#";

/// The help that `paint ?` gives in the current mode.
std::string colors_offered(terminal_session_c& shell, const std::string& prompt)
{
    shell.clear();
    shell.press("paint ?");
    // The typed line, at least one line of help and the redrawn prompt make more than two lines;
    // without the size check, the echo of the typed keys could match before the help is drawn.
    EXPECT_TRUE(shell.waits_until(
        [&] { return shell.lines().size() > 2 && shell.lines().back() == prompt + " paint"; }));
    std::string screen = shell.screen();
    // Six deletes take back "paint " and leave an empty line for the next command; the question
    // mark asked for help and is not part of the line.
    shell.press(std::string(std::strlen("paint "), '\x7f'));
    EXPECT_TRUE(shell.prompts(prompt));
    return screen;
}

} // namespace

TEST(configuration_session, its_values_lines_and_records_are_its_own)
{
    const test_switch_c the_switch{definitions};
    terminal_session_c shell;
    shell.run("cli dynamic-string colors session s1 value blue3");

    shell.run("configure session s1", session_prompt);
    EXPECT_THAT(colors_offered(shell, session_prompt), HasSubstr("blue3"));
    const std::pair<const char*, std::string> lines[] = {
        {"paint blue3", session_prompt},
        {"hostname switch", session_prompt},
        {"interface ethernet1/1", "switch(config-s-if)#"},
        {"description uplink", "switch(config-s-if)#"},
        {"end", "switch#"},
    };
    for (const auto& [line, prompt] : lines)
        EXPECT_THAT(shell.run(line, prompt), Not(HasSubstr("%"))) << line;

    // Neither another session nor the terminal's configuration sees s1's value.
    for (const char* entry : {"configure session s2", "configure terminal"}) {
        // "configure " is ten characters long, so index 10 is the 's' of "session" or the 't' of
        // "terminal".
        const std::string prompt = entry[10] == 's' ? session_prompt : "switch(config)#";
        shell.run(entry, prompt);
        EXPECT_THAT(colors_offered(shell, prompt), Not(HasSubstr("blue3"))) << entry;
        EXPECT_THAT(shell.run("paint blue3", prompt), HasSubstr("% Invalid command")) << entry;
        shell.run("end");
    }
    // Leaving the mode has left the session.
    shell.run("configure", "switch(config)#");
    EXPECT_THAT(shell.run("paint blue3", "switch(config)#"), HasSubstr("% Invalid command"));
    // Entered by plain "configure", yet the record expected below reads "configure terminal ;
    // hostname switch".
    shell.run("hostname switch", "switch(config)#");

    // The "end" that left the session is not among its commands.
    EXPECT_THAT(ssnmgr_session_commands("s1"),
                ElementsAre("paint blue3", "hostname switch", "interface ethernet1/1",
                            "description uplink"));
    const std::string accounted = the_switch.read(AAA_ACCOUNTING_LOG);
    for (const char* record :
         {"cmd=configure session s1 ; paint blue3 (SUCCESS)",
          "cmd=configure session s1 ; hostname switch (SUCCESS)",
          "cmd=configure session s1 ; interface ethernet1/1 ; description uplink (SUCCESS)",
          "cmd=configure terminal ; hostname switch (SUCCESS)"})
        EXPECT_THAT(accounted, HasSubstr(record));
    // The semicolon limits this to lines run inside s2, where the refused "paint blue3" must leave
    // no record; a record of entering s2 would not match.
    EXPECT_THAT(accounted, Not(HasSubstr("session s2 ;")));
}

TEST(configuration_session, a_name_that_is_no_file_name_is_refused)
{
    const test_switch_c the_switch;
    EXPECT_THAT(the_switch.shell("configure session ../s1\nhostname x\n").output,
                HasSubstr("% Invalid session name ../s1"));
    EXPECT_FALSE(the_switch.exists("/var/run/s1"));
}

TEST(configuration_session, one_entered_only_to_verify_ends_with_configuration_mode)
{
    const test_switch_c the_switch;
    the_switch.write("/bootflash/after", "cli alias name zz show hostname\nhostname after\n");
    const program_result_t result =
        the_switch.shell("terminal verify-only\nconfigure session s1\nhostname inside\nend\n"
                         "terminal no verify-only\ncopy /bootflash/after running-config\n");
    EXPECT_THAT(result.output, Not(HasSubstr("Incomplete command")));
    // Both lines were taken as in configuration mode.
    EXPECT_EQ(the_switch.shell("zz").output, "after\n");
    const std::string accounted = the_switch.read(AAA_ACCOUNTING_LOG);
    EXPECT_THAT(accounted, HasSubstr("cmd=configure terminal ; hostname after (SUCCESS)"));
    EXPECT_THAT(accounted, Not(HasSubstr("configure session")));
}
