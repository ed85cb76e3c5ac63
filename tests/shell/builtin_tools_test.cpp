// The terminal settings and the tools, where a transcript cannot show what they do.
#include "cli_tparser/builtins/rc_file.h"
#include "platform/aaa/identity.h"
#include "platform/runtime/service_records.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

// Runs commands on a test switch and then looks where their effect must lie: in files, in the
// shell's child processes, in service bindings and on other terminals. Scripts go through
// sw.shell, which yields output and exit status; a terminal_session_c is used where an interactive
// shell matters. A test that needs its own files in place beforehand builds the switch stopped,
// writes them and then calls start. The test of the file names needs no switch and calls the
// library function directly.
TEST(builtin_tools, a_persistent_setting_changes_one_line_and_holds_in_the_next_shell)
{
    const test_switch_c sw;
    const std::string rc = "/bootflash/" + aaa_user_name(geteuid()) + ".rc.cli";
    // The alias line contains "terminal dont-ask" without being that setting, so a plain search
    // for the text would hit the wrong line. The missing final newline makes the first added line
    // depend on one being put in before it.
    const std::string others = "terminal alias abc terminal dont-ask\nterminal length 7";
    sw.write(rc, others);
    // The alias ab is set twice, and the file must end up with the second text alone: a repeated
    // setting replaces its line.
    EXPECT_EQ(sw.shell("terminal dont-ask persist\nterminal alias persist ab echo old\n"
                       "terminal alias persist ab echo hello\n")
                  .status,
              0);
    EXPECT_EQ(sw.read(rc), others + "\nterminal dont-ask\nterminal alias ab echo hello\n");

    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    EXPECT_THAT(shell.run("ab"), HasSubstr("hello"));
    EXPECT_THAT(shell.run("show terminal"), HasSubstr("Length: 7 lines"));
    shell.run("terminal no dont-ask persist");
    // Given without "persist", this still has to take the saved alias out of the file. What
    // remains is the old text plus the newline that was added behind it.
    shell.run("terminal no alias ab");
    EXPECT_EQ(sw.read(rc), others + "\n");
}

TEST(builtin_tools, the_rc_file_of_another_device_context_is_in_its_own_folder)
{
    const struct {
        const char* context; ///< null: not set
        // The room the function may use, within the 200 bytes of the buffer below. With 12, eleven
        // characters and the terminator fit, so "/bootflash/kvu_3/ann.rc.cli" is cut to
        // "/bootflash/".
        unsigned size;
        std::string name;
    } cases[] = {
        {nullptr, 200, "/bootflash/ann.rc.cli"},
        {"1", 200, "/bootflash/ann.rc.cli"},
        {"3", 200, "/bootflash/kvu_3/ann.rc.cli"},
        {"3", 12, "/bootflash/"},
    };
    for (const auto& [context, size, name] : cases) {
        // The environment belongs to the whole process, so a value set for an earlier case has to
        // be removed, not just left alone.
        if (context)
            setenv("SYSMGR_KVU_ID", context, 1);
        else
            unsetenv("SYSMGR_KVU_ID");
        char buffer[200];
        EXPECT_EQ(cli_username_rc_cli_get_filename("ann", buffer, size), name)
            << (context ? context : "unset");
    }
    unsetenv("SYSMGR_KVU_ID");
}

TEST(builtin_tools, the_configured_prompt_is_for_new_shells)
{
    const test_switch_c sw;
    terminal_session_c first;
    ASSERT_TRUE(first.prompts("switch#"));
    first.run("configure terminal ; prompt lab# ; end");
    EXPECT_TRUE(terminal_session_c().prompts("lab#"));
}

TEST(builtin_tools, the_alias_lister_selects_by_the_beginning_of_a_name)
{
    const test_switch_c sw{test_switch_c::stopped_t{}};
    // Written while the switch is stopped, so that the aliases are there when it starts.
    sw.write("/orva/etc/cli/aliases.cfg", "1 both show vlan ; show line\n1 other show users\n");
    sw.start();
    for (const std::string command : {"show alias", "help alias", "alias"}) {
        const std::string listed = sw.shell(command + " bo").output;
        EXPECT_THAT(listed, testing::ContainsRegex("both +show vlan *; show line")) << command;
        EXPECT_THAT(listed, Not(HasSubstr("other"))) << command;
    }
}

TEST(builtin_tools, tech_support_through_a_pipe_ends_with_no_child_left)
{
    const test_switch_c sw;
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    EXPECT_THAT(shell.run("show tech-support | include ^----- | count"), HasSubstr("16"));
    EXPECT_THAT(shell.run("show tech-support | include done"), HasSubstr("- done -"));
    EXPECT_THAT(shell.run("show tech-support | include COMMAND | count"), HasSubstr("3"));
    EXPECT_THAT(shell.run("show tech-support | include ^Mem:"), HasSubstr("Mem: "));
    EXPECT_THAT(shell.run("show tech-support | head lines 2"), HasSubstr("'show version all'"));
    // The kernel lists the shell's children here, including those that ended but were not waited
    // for; after the pipelines the list must be empty.
    EXPECT_EQ(cli_read_file(text_format("/proc/%d/task/%d/children", shell.pid(), shell.pid()))
                  .value_or(""),
              "");
    EXPECT_THAT(shell.run("show terminal"), HasSubstr("Length: 200 lines"));
}

TEST(builtin_tools, the_profile_services_start_and_stop_with_the_switch)
{
    const test_switch_c sw;
    EXPECT_TRUE(zeq_sap_is_bound(ZEQ_SAP_CONFIG_PROFILES));
    sw.stop();
    EXPECT_FALSE(zeq_sap_is_bound(ZEQ_SAP_CONFIG_PROFILES));
}

TEST(builtin_tools, a_message_reaches_other_terminals_unless_it_is_aborted)
{
    const test_switch_c sw;
    terminal_session_c sender, receiver;
    ASSERT_TRUE(sender.prompts("switch#") && receiver.prompts("switch#"));
    EXPECT_THAT(sender.run("send user nobody-here"), HasSubstr("No such terminal"));
    // Control-C drops the first message although a line was already entered; Control-Z sends the
    // second. The control character \001 inside it must arrive as a question mark.
    for (const char* keys : {"never\r\003", "back \001at five\032"}) {
        // Without this, the prompt and "Enter message" of the previous round would satisfy the
        // waits below.
        sender.clear();
        sender.press("send all\r");
        ASSERT_TRUE(sender.shows("Enter message"));
        sender.press(keys);
        ASSERT_TRUE(sender.prompts("switch#"));
    }
    // The aborted message was typed first. Once the later one is on the screen, the absence of
    // "never" means something.
    EXPECT_TRUE(receiver.shows("back ?at five"));
    EXPECT_THAT(receiver.screen(), Not(HasSubstr("never")));
}

TEST(builtin_tools, a_staged_dynamic_string_is_accepted_once_committed)
{
    const test_switch_c sw(R"(component demo; command "paint"; mode "/exec"; syntax "paint <c>";
        keyword paint "Paint"; string <c> "Colour" dynamic "colours" must-exist; end;)");
    // The value is staged in session s, so "paint red" fails until the commit. The three scripts
    // are separate calls, so the value has to outlive the one that set it.
    EXPECT_NE(sw.shell("cli dynamic-string colours session s value red\npaint red\n").status, 0);
    EXPECT_EQ(sw.shell("cli dynamic-string colours session s commit\npaint red\n").status, 0);
    EXPECT_NE(sw.shell("no cli dynamic-string colours value red\npaint red\n").status, 0);
}

TEST(builtin_tools, a_dynamic_string_offers_no_control_character_to_other_users)
{
    const test_switch_c sw(R"(component demo; command "paint"; mode "/exec"; syntax "paint <c>";
        keyword paint "Paint"; string <c> "Colour" dynamic "colours" must-exist; end;)");
    // Escape in the value, Escape and Bell in the help, and the control character U+009B as two
    // UTF-8 bytes in a staged help. The last literal is split because \x9b would otherwise take
    // the 2 as a further hexadecimal digit.
    for (const char* words : {"value red\x1b[2J", "value red description \"a\x1b]0;t\x07\"",
                              "session s value red description \"\xc2\x9b"
                              "2J\""}) {
        const program_result_t refused =
            sw.shell(std::string("cli dynamic-string colours ") + words + "\n");
        EXPECT_EQ(refused.output, "% A value and its help may hold no control character\n")
            << words;
        EXPECT_NE(refused.status, 0) << words;
    }
    // Committing the session must bring nothing to light: the refused value was not staged either.
    EXPECT_NE(sw.shell("cli dynamic-string colours session s commit\npaint red\n").status, 0);
}

TEST(builtin_tools, formatting_empties_the_card_and_reports_failure)
{
    const test_switch_c sw;
    // Formatting must fail before anything has been written below /pccard; the file written next
    // is what the second call has to clear away.
    EXPECT_NE(sw.shell("format pccard\n").status, 0);
    sw.write("/pccard/old", "x");
    EXPECT_EQ(sw.shell("format pccard spare 5\n").status, 0);
    EXPECT_FALSE(sw.exists("/pccard/old"));
}

TEST(builtin_tools, lshow_shows_the_interface_and_is_not_recorded)
{
    const test_switch_c sw;
    EXPECT_THAT(sw.configure("interface ethernet 1/1\nlshow\n").output,
                HasSubstr(sw.shell("show interface ethernet 1/1\n").output));
    EXPECT_THAT(sw.running_config(), Not(HasSubstr("lshow")));
}

TEST(builtin_tools, the_debug_list_runs_the_plain_commands_but_not_on_a_standby)
{
    for (const bool standby : {false, true}) {
        const test_switch_c sw{test_switch_c::stopped_t{}};
        sw.set("standby-supervisor", standby ? "1" : "0");
        // "debugs" runs the list; "show debug" has four forms: a, b, b with a number, and events.
        // On the active card "state" is expected just twice, and on a standby the refusal replaces
        // it entirely.
        sw.write("/orva/etc/cli/test.cli", R"(component qel;
command "all"; mode "/exec"; syntax "debugs"; keyword debugs "All"; attribute dont-fork;
handler function run_debug_list debug_list; end;
command "one"; mode "/exec"; syntax "show debug {a | b [<n>] | events}"; keyword show "Show";
keyword debug "Debug"; keyword a "A"; keyword b "B"; integer <n> "N"; keyword events "Events";
attribute active-card-only; handler function print_debug_state debug_list; end;
)");
        sw.start();
        EXPECT_EQ(sw.shell("debugs\n").output,
                  standby ? "The command 'show debug' is not supported on standby\n"
                            "Please use 'show debug <comp>'\n"
                          : "state\nstate\n\n");
    }
}
