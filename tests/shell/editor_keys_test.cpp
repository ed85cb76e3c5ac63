// The line editor's keys, and the bytes it is given, as a user at a terminal meets them.
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <csignal>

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

TEST_F(editor_keys, control_z_leaves_the_configuration_in_every_mode_of_the_editor)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    // Emacs mode, after Esc; vi's insert mode; vi's command mode, over a character two columns
    // wide too.
    for (const char* mode : {"terminal no edit-mode vi", "terminal edit-mode vi"})
        for (const char* before : {"\033", "", "\033",
                                   "ab\xe6\x97\xa5"
                                   "c\033"}) {
            SCOPED_TRACE(testing::PrintToString(std::string(mode) + " " + before));
            shell.run(mode);
            shell.run("configure terminal", "switch(config)#");
            shell.press(std::string("interface ethernet1/2") + before + "\032");
            EXPECT_TRUE(shell.prompts("switch#"));
            EXPECT_EQ(shell.run("show privilege"), "Current privilege level is 15\n");
        }
}

TEST_F(editor_keys, the_editing_keys_of_the_common_terminals_edit)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    struct key_t {
        const char* home;
        const char* end;
    };
    // xterm, xterm's application mode, screen and tmux or the Linux console, rxvt.
    for (const key_t keys : {key_t{"\033[H", "\033[F"}, key_t{"\033OH", "\033OF"},
                             key_t{"\033[1~", "\033[4~"}, key_t{"\033[7~", "\033[8~"}}) {
        SCOPED_TRACE(testing::PrintToString(keys.home));
        shell.press(std::string("privilege") + keys.home + "show " + keys.end + " \b");
        EXPECT_TRUE(shell.prompts("switch# show privilege"));
        EXPECT_EQ(shell.run(""), "Current privilege level is 15\n");
    }
    // Delete, and Insert between inserting and overwriting.
    const std::string left = "\033[D";
    shell.press("show privXilege" + left + left + left + left + left + left + "\033[3~");
    EXPECT_TRUE(shell.prompts("switch# show privilege"));
    EXPECT_EQ(shell.run(""), "Current privilege level is 15\n");
    shell.press("show privXlege" + left + left + left + left + left + "\033[2~i\033[2~");
    EXPECT_TRUE(shell.prompts("switch# show privilege"));
    EXPECT_EQ(shell.run(""), "Current privilege level is 15\n");
    // In vi's command mode too.
    shell.run("terminal edit-mode vi");
    shell.press("privilege\033\033[1~ishow \033\033[4~a \b");
    EXPECT_TRUE(shell.prompts("switch# show privilege"));
    EXPECT_EQ(shell.run(""), "Current privilege level is 15\n");
    // Page Up recalls the oldest line, Page Down the line being typed.
    shell.run("terminal no edit-mode vi");
    shell.press("show clo\033[5~");
    EXPECT_TRUE(shell.prompts("switch# show privilege"));
    shell.press("\033[6~ck");
    EXPECT_TRUE(shell.prompts("switch# show clock"));
}

TEST_F(editor_keys, a_signal_from_another_process_keeps_the_line_being_typed)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press("show priv");
    ASSERT_TRUE(shell.prompts("switch# show priv"));
    kill(shell.pid(), SIGURG);
    shell.press("ilege");
    ASSERT_TRUE(shell.prompts("switch# show privilege"));
    EXPECT_EQ(shell.run(""), "Current privilege level is 15\n");
    // The shell's own restarts still replace the line.
    shell.press("show privi\t");
    EXPECT_TRUE(shell.prompts("switch# show privilege"));
}
