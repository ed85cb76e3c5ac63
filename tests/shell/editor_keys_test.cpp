// The line editor's keys, and the bytes it is given, as a user at a terminal meets them.
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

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
