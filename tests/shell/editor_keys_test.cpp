// The line editor's keys, and the bytes it is given, as a user at a terminal meets them.
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

class editor_keys : public testing::Test {
protected:
    test_switch_c the_switch;
};

} // namespace

TEST_F(editor_keys, a_byte_that_begins_no_character_is_kept_whatever_the_output_is)
{
    for (const char* stray : {"\xc3", "\xe6\x97", "\xff"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(stray)));
        terminal_session_c shell({}, 24, 80, true);
        shell.press(std::string("echo A") + stray + "C\r");
        shell.press("exit\r");
        EXPECT_EQ(shell.exit_status(), 0);
        EXPECT_THAT(shell.piped_output(), HasSubstr(std::string("A") + stray + "C\n"));
    }
}

TEST(editor_classes, help_sees_the_characters_as_the_line_that_runs_does)
{
    const test_switch_c the_switch(R"(component demo; command "wordtest"; mode "/exec";
        syntax "wordtest <w>"; keyword wordtest "Test";
        string <w> "A word of letters" pattern "^[[:alpha:]]+$"; end;)");
    constexpr char refused[] = "% String failed to match token pattern";
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    // Help compiles the pattern first; the shell's locale knows no letter beyond ASCII.
    shell.press("wordtest \xc3\xa9t\xc3\xa9 ?");
    EXPECT_TRUE(shell.shows(refused));
    EXPECT_TRUE(shell.prompts("switch# wordtest \xc3\xa9t\xc3\xa9"));
    EXPECT_THAT(shell.screen(), Not(HasSubstr("<CR>")));
    shell.press("\025");
    EXPECT_THAT(shell.run("wordtest \xc3\xa9t\xc3\xa9"), HasSubstr(refused));
    shell.clear();
    shell.press("wordtest abc ?");
    EXPECT_TRUE(shell.shows("<CR>"));
}
