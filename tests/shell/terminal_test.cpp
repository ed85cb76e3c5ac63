// The shell as a user at a terminal meets it: keys, paging, signals, other shells.
#include "cli_tirel/daemon/requests.h"
#include "platform/system/root.h"
#include "platform/transport/zeq.h"
#include "platform/values/text.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <csignal>
#include <filesystem>
#include <tuple>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

constexpr char control_c[] = "\003", control_d[] = "\004", control_u[] = "\025";
constexpr char control_z[] = "\032", up[] = "\020", left[] = "\002";

class terminal : public testing::Test {
protected:
    static size_t open_descriptors(pid_t pid)
    {
        const std::filesystem::directory_iterator files(text_format("/proc/%d/fd", pid));
        return static_cast<size_t>(std::distance(begin(files), end(files)));
    }

    static std::string children_of(pid_t pid)
    {
        std::string children;
        for (const auto& process : std::filesystem::directory_iterator("/proc")) {
            const std::string status = cli_read_file(process.path() / "status").value_or("");
            if (status.find(text_format("\nPPid:\t%d\n", pid)) != std::string::npos)
                children += status.substr(0, status.find('\n') + 1);
        }
        return children;
    }

    test_switch_c the_switch;
};

} // namespace

TEST_F(terminal, tab_completes_and_question_mark_helps_in_every_mode)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press("config\tte\t");
    ASSERT_TRUE(shell.prompts("switch# configure terminal"));
    shell.press("\rinterf\tethernet1/1\r");
    ASSERT_TRUE(shell.prompts("switch(config-if)#"));
    shell.press("descr\t");
    ASSERT_TRUE(shell.prompts("switch(config-if)# description"));
    shell.press(std::string(control_u) + "show run\t| sec\t");
    ASSERT_TRUE(shell.prompts("switch(config-if)# show running-config | section"));

    shell.clear();
    shell.press(std::string(control_u) + "show v\t");
    EXPECT_TRUE(shell.shows("vlan"));
    // Help in the middle of a line is for the text before the cursor, and keeps the rest.
    shell.press(std::string(control_u) + "shutx" + left + "?");
    EXPECT_TRUE(shell.shows("  shutdown  "));
    EXPECT_TRUE(shell.prompts("switch(config-if)# shutx"));
}

TEST_F(terminal, tab_offers_no_file_name_that_cannot_be_typed)
{
    for (const char* name : {"odd\nname", "odd\x1b[2Jname", "odder"})
        the_switch.write(std::string("/volatile/") + name, "");
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press("run-script volatile:od\t");
    EXPECT_TRUE(shell.prompts("switch# run-script volatile:odder"));
    EXPECT_EQ(shell.raw_output().find("name"), std::string::npos);
}

TEST_F(terminal, control_keys_drop_the_line_or_leave_the_modes)
{
    terminal_session_c shell;
    shell.run("conf t ; interface ethernet1/1", "switch(config-if)#");
    shell.press("shutdown");
    ASSERT_TRUE(shell.prompts("switch(config-if)# shutdown"));
    shell.press(control_c);
    ASSERT_TRUE(shell.prompts("switch(config-if)#"));
    shell.press(std::string("shutdown") + control_z);
    ASSERT_TRUE(shell.prompts("switch#"));
    EXPECT_THAT(the_switch.running_config(), Not(HasSubstr("shutdown")));

    shell.run("conf t", "switch(config)#");
    shell.press(control_d);
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press(control_d);
    EXPECT_EQ(shell.exit_status(), 0);
}

TEST_F(terminal, each_mode_recalls_its_own_lines_and_never_a_password)
{
    terminal_session_c shell;
    shell.run("show privilege");
    shell.run("conf t", "switch(config)#");
    shell.run("hostname switch", "switch(config)#");
    shell.run("username eve password s3cret", "switch(config)#");
    shell.press(up);
    EXPECT_TRUE(shell.prompts("switch(config)# !CMD: PASSWORD statement not printed"));
    shell.press(up);
    EXPECT_TRUE(shell.prompts("switch(config)# hostname switch"));
    shell.press(control_z);
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press(up);
    EXPECT_TRUE(shell.prompts("switch# conf t"));
    shell.press(up);
    EXPECT_TRUE(shell.prompts("switch# show privilege"));
}

TEST_F(terminal, a_port_recalls_its_lines_after_it_changes_its_kind)
{
    terminal_session_c shell;
    shell.run("conf t", "switch(config)#");
    shell.run("interface ethernet1/9", "switch(config-if)#");
    shell.run("description hist-one", "switch(config-if)#");
    // Each of these makes the port another kind of interface, and its mode another mode.
    const struct {
        const char* change;
        std::vector<const char*> recalled;
    } cases[] = {{"switchport", {"switchport", "description hist-one"}},
                 {"no switchport", {"no switchport", "switchport", "description hist-one"}}};
    for (const auto& [change, recalled] : cases) {
        shell.run(change, "switch(config-if)#");
        for (const char* line : recalled) {
            shell.press(up);
            EXPECT_TRUE(shell.prompts(std::string("switch(config-if)# ") + line)) << change;
        }
        shell.press(control_u);
    }
}

TEST_F(terminal, a_paste_runs_each_line_once_and_keeps_help_completion_and_long_lines)
{
    // All keys arrive at once, as a paste does, on a screen narrower than one of the lines.
    terminal_session_c shell({}, 24, 80);
    ASSERT_TRUE(shell.prompts("switch#"));
    // How the shell leaves the terminal between lines: as it is while a command runs.
    const auto settings_between_lines = [&] {
        shell.clear();
        shell.press("wait 600\r");
        EXPECT_TRUE(shell.shows("\n1\n"));
        termios settings{};
        const unique_fd_c terminal(
            open(text_format("/proc/%d/fd/0", shell.pid()).c_str(), O_RDONLY | O_NOCTTY));
        EXPECT_EQ(tcgetattr(terminal.get(), &settings), 0);
        shell.press(control_c);
        EXPECT_TRUE(shell.prompts("switch#"));
        return std::tuple(settings.c_iflag, settings.c_oflag, settings.c_lflag);
    };
    const auto settings = settings_between_lines();
    shell.clear();
    const std::string long_text = "uplink " + std::string(80, 'x') + " end";
    shell.press("conf t\rinterface ethernet1/2\r description " + long_text + "\rxyz" + control_u +
                "shutd\t\rshow interface ethernet1/2 ?\rend\rshow privilee\033[Dg\r");
    ASSERT_TRUE(shell.waits_until([&] {
        const auto lines = shell.lines();
        return lines.size() > 2 && lines.back() == "switch#" && shell.is_editing();
    }));
    const std::string screen = shell.screen();
    EXPECT_THAT(screen, HasSubstr("switch(config-if)#  description " + long_text + "\n"));
    EXPECT_THAT(screen, HasSubstr("switch(config-if)# shutdown\n"));
    EXPECT_THAT(screen, HasSubstr("  <CR>\n"));
    EXPECT_THAT(screen, HasSubstr("switch(config-if)# show interface ethernet1/2\n"));
    EXPECT_THAT(screen, HasSubstr("  Description: " + long_text));
    EXPECT_THAT(screen, HasSubstr("switch(config-if)# end\nswitch# show privilege\n"
                                  "Current privilege level is 15\nswitch#"));
    EXPECT_THAT(the_switch.running_config(),
                HasSubstr("interface ethernet1/2\n description " + long_text + "\n shutdown\n"));
    const std::string ran = the_switch.read("/var/log/accounting.log");
    for (const std::string& line : {"description " + long_text, std::string("shutdown")}) {
        const std::string record = "interface ethernet1/2 ; " + line + " (SUCCESS)";
        EXPECT_EQ(ran.find(record), ran.rfind(record)) << ran;
        EXPECT_NE(ran.find(record), std::string::npos) << ran;
    }

    shell.press(up);
    EXPECT_TRUE(shell.prompts("switch# show privilege"));
    shell.press(control_u);
    EXPECT_EQ(settings_between_lines(), settings);
}

TEST_F(terminal, a_full_history_recalls_its_newest_lines_only)
{
    terminal_session_c shell;
    shell.run("terminal history size 3");
    for (const char* word : {"a", "b", "c", "d", "e"})
        shell.run(std::string("echo ") + word);
    for (const char* recalled : {"e", "d", "c", "c"}) {
        shell.press(up);
        EXPECT_TRUE(shell.prompts(std::string("switch# echo ") + recalled));
    }
    shell.press(control_u);
    shell.run("conf t", "switch(config)#");
    shell.press(control_z);
    ASSERT_TRUE(shell.prompts("switch#"));
    for (const char* recalled : {"conf t", "echo e", "echo d", "echo d"}) {
        shell.press(up);
        EXPECT_TRUE(shell.prompts(std::string("switch# ") + recalled));
    }
}

TEST_F(terminal, a_new_host_name_reaches_every_shell)
{
    terminal_session_c first, second;
    ASSERT_TRUE(second.prompts("switch#"));
    second.press("show running");
    first.run("configure terminal", "switch(config)#");
    first.run("hostname edge1", "edge1(config)#");
    first.run("end", "edge1#");

    EXPECT_TRUE(second.prompts("edge1# show running"));
    EXPECT_THAT(second.run("-config", "edge1#"), HasSubstr("hostname edge1\n"));
}

TEST_F(terminal, long_help_and_output_pause_and_quitting_keeps_the_session)
{
    the_switch.configure("vlan 2-3000\n");
    terminal_session_c shell({}, 6);
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press("?");
    ASSERT_TRUE(shell.shows("-- More --"));
    EXPECT_EQ(shell.lines().size(), 1 + 5 + 1u);
    shell.press("q");
    ASSERT_TRUE(shell.prompts("switch#"));

    const auto pauses_after = [&](const std::string& vlan) {
        return shell.waits_until([&] {
            const auto lines = shell.lines();
            return lines.back() == "--More--" && lines[lines.size() - 2].starts_with(vlan + ' ');
        });
    };
    shell.press("show vlan id 2-3000\r");
    ASSERT_TRUE(pauses_after("5"));
    shell.press("\r");
    ASSERT_TRUE(pauses_after("6"));
    shell.press(" ");
    ASSERT_TRUE(pauses_after("11"));
    shell.press("q");
    ASSERT_TRUE(shell.prompts("switch#"));
    EXPECT_THAT(shell.screen(), Not(HasSubstr("More")));

    shell.resize(12, 100);
    shell.press("show vlan id 2-3000\r");
    ASSERT_TRUE(pauses_after("11"));
    shell.press(control_c);
    ASSERT_TRUE(shell.prompts("switch#"));
    EXPECT_THAT(shell.run("show vlan | no-more"), HasSubstr("\n3000 "));
}

TEST_F(terminal, a_components_reply_is_paged_at_the_end_of_the_screen)
{
    the_switch.stop();
    the_switch.set("interfaces", "ethernet1/1-48");
    the_switch.start();
    terminal_session_c shell({}, 24);
    shell.run("terminal length 24");
    // Lines that print nothing come before, and start no pager of their own.
    shell.run("conf t", "switch(config)#");
    shell.run("interface ethernet1/1", "switch(config-if)#");
    shell.run("description first", "switch(config-if)#");
    shell.run("end");
    const auto pauses_after = [&](const std::string& port) {
        return shell.waits_until([&] {
            const auto lines = shell.lines();
            return lines.size() > 1 && lines.back() == "--More--" &&
                   lines[lines.size() - 2].starts_with("ethernet1/" + port + ' ');
        });
    };
    shell.clear();
    shell.press("show interface\r");
    ASSERT_TRUE(pauses_after("22"));
    // The command line, and a page of 23 lines, of which the first port takes two.
    EXPECT_EQ(shell.lines().size(), 1 + 23 + 1u);
    EXPECT_EQ(shell.lines()[2], "  Description: first");
    shell.press(" ");
    ASSERT_TRUE(pauses_after("45"));
    shell.press("\r");
    ASSERT_TRUE(pauses_after("46"));
    shell.press("q");
    ASSERT_TRUE(shell.prompts("switch#"));
    EXPECT_THAT(shell.screen(), Not(HasSubstr("ethernet1/47 ")));
    EXPECT_THAT(shell.run("show interface | no-more"), HasSubstr("\nethernet1/48 "));
}

TEST_F(terminal, pipes_and_redirection_leave_no_child_or_descriptor)
{
    the_switch.configure("hostname switch\n");
    terminal_session_c shell;
    const auto use_all = [&](const std::string& file) {
        for (const char* command : {"show running-config", "show privilege", "pwd"})
            for (const char* pipe : {" | grep host", " | section h | head", " | diff", " | count"})
                shell.run(command + std::string(pipe));
        shell.run("show running-config | include host > volatile:" + file);
    };
    use_all("first");
    const size_t descriptors = open_descriptors(shell.pid());
    use_all("out");
    EXPECT_EQ(open_descriptors(shell.pid()), descriptors);
    EXPECT_EQ(children_of(shell.pid()), "");
    EXPECT_EQ(the_switch.read("/volatile/out"), "hostname switch\n");

    shell.press("exit\r");
    EXPECT_EQ(shell.exit_status(), 0);
    for (const auto& file : std::filesystem::directory_iterator(cli_host_path("/volatile")))
        EXPECT_THAT(file.path().filename().string(), Not(HasSubstr("diff")));
}

TEST_F(terminal, control_c_ends_a_slow_command_and_keeps_the_session)
{
    terminal_session_c shell;
    // The filters pass each line on as it comes, so that what a user has seen is not lost.
    const std::pair<const char*, const char*> cases[] = {{"wait 600\r", "\n1\n"},
                                                         {"wait 600 | no-more\r", "\n1\n"},
                                                         {"wait 600 | include 1\r", "\n1\n"},
                                                         {"wait 600 | exclude 2\r", "\n1\n"},
                                                         {"wait 600 | begin 1\r", "\n1\n"},
                                                         {"wait 600 | section 1\r", "\n1\n"},
                                                         {"pwd | top 600\r", "bootflash"}};
    for (const auto& [slow, first_output] : cases) {
        ASSERT_TRUE(shell.prompts("switch#"));
        shell.press(slow);
        ASSERT_TRUE(shell.shows(first_output));
        shell.press(control_c);
        ASSERT_TRUE(shell.prompts("switch#"));
        shell.clear();
        EXPECT_EQ(children_of(shell.pid()), "");
    }
    EXPECT_EQ(shell.run("show privilege"), "Current privilege level is 15\n");
}

TEST_F(terminal, the_end_of_a_service_is_told)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    the_switch.kill("demo");
    EXPECT_THAT(shell.run("show vlan"), HasSubstr("DEMO"));
    the_switch.kill("clis");
    EXPECT_TRUE(shell.shows("% The CLI server has stopped."));
    EXPECT_EQ(shell.run("show privilege"), "Current privilege level is 15\n");
}

TEST_F(terminal, an_idle_shell_ends_with_its_message)
{
    // Start-up has time-outs of its own, which must not pass as quickly.
    setenv("QEL_CLOCK_SPEED", "20", 1);
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    zeq_binding_c handle(ZEQ_SAP_ANY, "test");
    ASSERT_EQ(qeld_store_setting(handle.get(), qeld_setting_t::vty_timeout, 1), 0);
    EXPECT_TRUE(shell.shows("** Session idled out **"));
    EXPECT_EQ(shell.exit_status(), 128 + SIGTERM);
    // The session ends there: no prompt is drawn after the message.
    const std::string screen = shell.screen();
    EXPECT_THAT(screen.substr(screen.rfind("** Session idled out **")), Not(HasSubstr("switch#")));
    EXPECT_THAT(the_switch.read("/var/log/messages"), HasSubstr("idled out"));
}

TEST_F(terminal, an_interrupt_in_a_paste_drops_the_line_and_leaves_the_session_its_signals)
{
    terminal_session_c shell({}, 24, 80);
    ASSERT_TRUE(shell.prompts("switch#"));
    std::string lines;
    // More than the terminal holds, so that the interrupt comes as the shell reads pasted keys or
    // runs a line of them.
    for (int line = 0; line < 600; ++line)
        lines += "show privilege\r";
    // Keys that follow the interrupt are the next line's, however late the shell takes it. The
    // terminal does not tell which side of it a key read just as it comes was typed on, and that
    // one goes with the line: a blank in front of the next line leaves the line the same.
    const std::string typed = "show privilege | include level";
    for (int paste = 0; paste < 4; ++paste) {
        shell.paste(lines + control_c + " " + typed);
        ASSERT_TRUE(shell.waits_until(
            [&] { return shell.lines().back().ends_with(typed) && shell.is_editing(); }));
        EXPECT_EQ(shell.run(""), "Current privilege level is 15\n");
    }
    // Another interrupt drops the line that is being typed.
    shell.clear();
    shell.press("show privilege");
    ASSERT_TRUE(shell.prompts("switch# show privilege"));
    shell.press(control_c);
    ASSERT_TRUE(shell.prompts("switch#"));
    EXPECT_EQ(shell.run(""), "");
    // And a signal from outside ends the session.
    kill(shell.pid(), SIGTERM);
    EXPECT_EQ(shell.exit_status(), 128 + SIGTERM);
}

TEST_F(terminal, a_shell_whose_output_is_piped_pipes_only_what_the_lines_print)
{
    terminal_session_c shell({}, 24, 80, true);
    shell.paste("show privilege\rshow privilege\rexit\r");
    EXPECT_EQ(shell.exit_status(), 0);
    EXPECT_EQ(shell.piped_output(),
              "Current privilege level is 15\nCurrent privilege level is 15\n");
    EXPECT_EQ(shell.screen(), "show privilege\nshow privilege\nexit\n");
}

TEST_F(terminal, the_keys_of_a_paste_are_shown_once)
{
    // Each line as the editor shows it, and no key echoed by the terminal as the lines run: on a
    // screen where every line fits, on one where the lines reach its edge, and under a prompt of
    // characters beyond ASCII.
    const struct {
        int columns;
        const char* prompt;
    } layouts[] = {{80, ""}, {40, ""}, {80, "\u65e5\u672c\u00e9>"}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(text_format("%d columns, prompt \"%s\"", layout.columns, layout.prompt));
        terminal_session_c shell({}, 24, layout.columns);
        ASSERT_TRUE(shell.prompts("switch#"));
        if (*layout.prompt)
            shell.run(std::string("terminal prompt text ") + layout.prompt, layout.prompt);
        std::vector<std::string> lines = {"configure terminal"};
        for (int paste_line = 0; paste_line < 300; ++paste_line) {
            lines.push_back(text_format("interface ethernet1/%d", paste_line % 48 + 1));
            lines.push_back(text_format(" description port %d uplink", paste_line));
        }
        lines.push_back("end");
        const auto printed = [](std::string_view text) {
            return std::ranges::count_if(text, [](char c) { return c > ' ' && c < 0x7f; });
        };
        shell.clear();
        const auto prompt = printed(shell.screen());
        std::string keys;
        for (const std::string& line : lines)
            keys += line + "\r";
        shell.paste(keys);
        // The lines, and the line that configuration mode begins with.
        ASSERT_TRUE(shell.waits_until([&] {
            return shell.lines().size() == lines.size() + 2 && shell.is_editing() &&
                   shell.lines().back() == (*layout.prompt ? layout.prompt : "switch#");
        }));
        EXPECT_EQ(printed(shell.raw_output()) + prompt, printed(shell.screen()));
        auto shown = shell.lines();
        shown.erase(shown.begin() + 1);
        for (size_t at = 0; at < lines.size(); ++at)
            EXPECT_TRUE(shown[at].ends_with(lines[at]) && shown[at].size() - lines[at].size() < 32)
                << shown[at];
    }
}

TEST_F(terminal, text_beyond_ascii_reaches_the_line_as_typed)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press("configure terminal\rinterface ethernet1/3\r");
    ASSERT_TRUE(shell.prompts("switch(config-if)#"));
    // Pasted whole, and typed after the line has begun, when the editor reads each key.
    const std::pair<const char*, const char*> typed[] = {
        {"description café über 日本 ñ€𝄞\r", ""},
        {"description", " Grüße 日本語 é\r"},
    };
    for (const auto& [first, rest] : typed) {
        shell.clear();
        shell.press(first);
        if (*rest) {
            ASSERT_TRUE(shell.prompts(std::string("switch(config-if)# ") + first));
            shell.press(rest);
        }
        const std::string line = std::string(first) + rest;
        ASSERT_TRUE(shell.waits_until([&] {
            return shell.lines().size() == 2 && shell.lines().back() == "switch(config-if)#" &&
                   shell.is_editing();
        }));
        EXPECT_EQ(shell.screen(),
                  "switch(config-if)# " + line.substr(0, line.size() - 1) + "\nswitch(config-if)#");
        EXPECT_THAT(shell.run("show running-config interface ethernet1/3", "switch(config-if)#"),
                    HasSubstr(" " + line.substr(0, line.size() - 1) + "\n"));
    }

    // More characters than the editor has bytes for, with the history's lines it may recall: the
    // last line's are all new, and it is pasted and typed, at its end and in its middle.
    const auto letters = [](unsigned first, unsigned count) {
        std::string text;
        for (unsigned code = first; code < first + count; ++code)
            text +=
                {static_cast<char>(0xc0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3f))};
        return text;
    };
    shell.run("description plain", "switch(config-if)#");
    for (unsigned first = 0x400; first < 0x400 + 4 * 40; first += 40)
        shell.run("description " + letters(first, 40), "switch(config-if)#");
    const std::string many = letters(0x500, 60);
    shell.clear();
    shell.paste("description " + many);
    shell.press(std::string(left) + left + letters(0x600, 3) + "\r");
    const std::string wanted =
        many.substr(0, many.size() - 4) + letters(0x600, 3) + many.substr(many.size() - 4);
    ASSERT_TRUE(shell.waits_until([&] { return shell.lines().back() == "switch(config-if)#"; }));
    EXPECT_THAT(shell.run("show running-config interface ethernet1/3", "switch(config-if)#"),
                HasSubstr(" description " + wanted + "\n"));
    // A line of the history whose characters do not fit is passed over; the older ones are
    // recalled still.
    shell.clear();
    for (std::string shown = shell.lines().back(); shown != "switch(config-if)# description plain";
         shown = shell.lines().back()) {
        shell.press(up);
        ASSERT_TRUE(shell.waits_until([&] { return shell.lines().back() != shown; }));
    }
}

TEST_F(terminal, the_cursor_and_deletions_move_over_whole_characters)
{
    constexpr char backspace[] = "\177", control_a[] = "\001", control_d_key[] = "\004";
    constexpr char right[] = "\033[C", word_back[] = "\033b";
    const std::string start = std::string(control_a) + right + right + right + right + right +
                              right + right + right + right + right + right + right;
    const struct {
        std::string keys; ///< typed after "description "
        const char* value;
    } cases[] = {
        {std::string("café über ñ€") + left + left + left + "X", "café überX ñ€"},
        {std::string("naïve") + backspace + backspace + backspace + "ive", "naive"},
        {"€uro" + start + control_d_key, "uro"},
        {std::string("grüße") + word_back + "X", "Xgrüße"},
        {std::string(up) + left + left + backspace, "Xgrße"},
        {"caf\xe9 latin-1" + std::string(left) + left + left + left + left + left + left + left +
             backspace,
         "caf latin-1"},
        // Two columns wide.
        {std::string("日本語") + left + backspace, "日語"},
        {std::string("日本") + left + "X", "日X本"},
        {"中文" + start + control_d_key, "文"},
        {"日本語" + start + right + control_d_key, "日語"},
        {std::string("漢字x") + backspace + backspace + "y", "漢y"},
        {std::string(up) + "\033[D" + backspace + "z", "zy"},
        {std::string("語 日本") + "\033\177x", "語 x"}, // Meta-Backspace, a word
    };
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.press("configure terminal\rinterface ethernet1/3\r");
    ASSERT_TRUE(shell.prompts("switch(config-if)#"));
    for (const auto& [keys, value] : cases) {
        shell.clear();
        shell.press(keys[0] == up[0] ? keys : "description " + keys);
        const std::string line = std::string("description ") + value;
        ASSERT_TRUE(shell.prompts("switch(config-if)# " + line)) << value;
        shell.press("\r");
        ASSERT_TRUE(shell.prompts("switch(config-if)#"));
        // As the line was left on the screen, once every key had been taken.
        EXPECT_EQ(shell.lines().front(), "switch(config-if)# " + line);
        EXPECT_THAT(shell.run("show running-config interface ethernet1/3", "switch(config-if)#"),
                    HasSubstr(" " + line + "\n"));
    }
    // A mark that goes on the character before it takes a column of the editor's: it is shown
    // there, over a blank, and the keys typed after it go where the screen shows them.
    shell.clear();
    shell.press("description e\u0301z");
    ASSERT_TRUE(shell.prompts("switch(config-if)# description e \u0301z"));
    shell.press(std::string(left) + "\177");
    EXPECT_TRUE(shell.prompts("switch(config-if)# description ez"));
    EXPECT_EQ(shell.run("", "switch(config-if)#"), "");
    EXPECT_THAT(shell.run("show running-config interface ethernet1/3", "switch(config-if)#"),
                HasSubstr(" description ez\n"));
    // In vi's command mode, where the cursor stands on a character, Backspace moves it over one
    // two columns wide.
    shell.run("do terminal edit-mode vi", "switch(config-if)#");
    shell.clear();
    shell.press("description 日本語\033");
    ASSERT_TRUE(shell.waits_until([&] { return shell.raw_output().ends_with("\b"); }));
    shell.press(backspace);
    ASSERT_TRUE(shell.waits_until([&] { return shell.raw_output().ends_with("\b\b"); }));
    shell.press("iZ\r");
    ASSERT_TRUE(shell.prompts("switch(config-if)#"));
    EXPECT_THAT(shell.run("show running-config interface ethernet1/3", "switch(config-if)#"),
                HasSubstr(" description 日Z本語\n"));
    // And so do its command keys, with a count too.
    for (const auto& [keys, value] : {std::pair{"012lx", "Z本語"},
                                      {"$X", "Z語"},
                                      {"$hx", "語"},
                                      {"$a日本", "語日本"},
                                      {"012l2lx", "語日"},
                                      {"$hx", "日"},
                                      // A deletion over several columns is one change: u
                                      // takes it back whole, and p puts back all it cut.
                                      {"A語B", "日語B"},
                                      {"012l2xu", "日語B"},
                                      {"012l2xp", "B日語"},
                                      {"Axyz", "B日語xyz"},
                                      {"2Xu", "B日語xyz"},
                                      {"2Xp", "B日語zxy"},
                                      // The cursor keys too count characters.
                                      {"$4\033[Dx", "B語zxy"}}) {
        shell.clear();
        shell.press(std::string(up) + "\033");
        ASSERT_TRUE(shell.waits_until([&] { return shell.raw_output().ends_with("\b"); }));
        shell.press(std::string(keys) + "\r");
        ASSERT_TRUE(shell.prompts("switch(config-if)#")) << keys;
        EXPECT_THAT(shell.run("show running-config interface ethernet1/3", "switch(config-if)#"),
                    HasSubstr(std::string(" description ") + value + "\n"))
            << keys;
    }
    shell.run("do terminal no edit-mode vi", "switch(config-if)#");
    // Back in emacs mode, the keys that vi's command mode took mean what they did: Meta-Backspace
    // deletes a word and Meta-l downcases one.
    shell.clear();
    shell.press("description ABC DEF\033\177x\001\033f\033l\r");
    ASSERT_TRUE(shell.prompts("switch(config-if)#"));
    EXPECT_THAT(shell.run("show running-config interface ethernet1/3", "switch(config-if)#"),
                HasSubstr(" description abc x\n"));
    // A completion after such characters goes where the cursor is.
    shell.clear();
    shell.press("end\rshow running-config | include ü | inc\t");
    EXPECT_TRUE(shell.prompts("switch# show running-config | include ü | include"));
}

TEST_F(terminal, the_shell_gives_the_terminal_back_as_it_found_it)
{
    // As a terminal is set up before any program changes it.
    termios found{};
    int master = -1, other = -1;
    ASSERT_EQ(openpty(&master, &other, nullptr, nullptr, nullptr), 0);
    tcgetattr(other, &found);
    close(master);
    close(other);
    std::string paste;
    for (int line = 0; line < 600; ++line)
        paste += "show privilege\r";
    // Typed, and at the end of a pasted line or in the middle of a paste, as more keys wait.
    const struct {
        std::string keys;
        bool killed;
    } cases[] = {{"exit\r", false},
                 {"show privilege\rexit\rshow privilege\rshow privilege\r", false},
                 {paste, true}};
    for (const auto& [keys, killed] : cases) {
        terminal_session_c shell({}, 24, 80);
        ASSERT_TRUE(shell.prompts("switch#"));
        shell.paste(keys);
        if (killed)
            kill(shell.pid(), SIGTERM);
        EXPECT_EQ(shell.exit_status(), killed ? 128 + SIGTERM : 0) << keys.substr(0, 40);
        const std::optional<termios> left = shell.settings();
        ASSERT_TRUE(left);
        EXPECT_EQ(left->c_lflag, found.c_lflag) << keys.substr(0, 40);
        EXPECT_EQ(std::vector(left->c_cc, left->c_cc + NCCS),
                  std::vector(found.c_cc, found.c_cc + NCCS))
            << keys.substr(0, 40);
    }
}

TEST_F(terminal, a_question_in_a_paste_takes_its_answer_from_the_paste_and_shows_it)
{
    terminal_session_c shell({}, 24, 80);
    shell.run("configure terminal ; vlan 9 ; end");
    shell.run("write memory");
    shell.clear();
    shell.paste("write erase\rn\rshow privilege\rwrite erase\rn\rshow privilege\r");
    // Until the prompt after the last line is drawn.
    ASSERT_TRUE(shell.waits_until([&] {
        const std::string screen = shell.screen();
        return std::ranges::count(screen, '\n') == 8 && screen.ends_with("switch#") &&
               shell.is_editing();
    }));
    const std::string asked = "switch# write erase\nErase startup-configuration? [y]/n n\n"
                              "switch# show privilege\nCurrent privilege level is 15\n";
    EXPECT_EQ(shell.screen(), asked + asked + "switch#");
    EXPECT_THAT(shell.run("show startup-config"), Not(HasSubstr("does not exist")));
}

TEST_F(terminal, a_caret_stands_under_the_mistake_in_the_columns_the_screen_shows)
{
    // Before the mistake: a letter with an accent (one column), two that take two columns each.
    const std::string line = "show access-list T\u00e9st\u65e5\u672c1 bogus";
    const size_t columns_before_mistake = std::string_view("show access-list T\u00e9st").size() -
                                          1 + 2 * 2 + std::string_view("1 ").size();
    const std::string caret = "^\n% Invalid command at '^' marker.\n";
    {
        terminal_session_c shell;
        ASSERT_TRUE(shell.prompts("switch#"));
        EXPECT_EQ(shell.run(line),
                  std::string(std::string_view("switch# ").size() + columns_before_mistake, ' ') +
                      caret);
    }
    // With the output piped, no prompt is shown: the line is, above its caret.
    terminal_session_c shell({}, 24, 80, true);
    shell.paste(line + "\rshow priv?\rexit\r");
    EXPECT_EQ(shell.exit_status(), 0);
    EXPECT_EQ(shell.piped_output(),
              line + "\n" + std::string(columns_before_mistake, ' ') + caret + "show priv?\n" +
                  std::string(std::string_view("show priv").size(), ' ') + caret);
}

TEST_F(terminal, a_byte_that_begins_no_character_is_shown_in_its_column_and_runs_as_typed)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    // A byte that begins no character, and one whose character is cut short, are kept as typed
    // and shown as characters the terminal cannot show, each in the one column it takes.
    shell.press("echo A\xff"
                "B\xc3"
                "CDEF");
    EXPECT_TRUE(shell.prompts("switch# echo A\ufffdB\ufffdCDEF"));
    shell.press(std::string(left) + left + "\177");
    EXPECT_TRUE(shell.prompts("switch# echo A\ufffdB\ufffdCEF"));
    EXPECT_EQ(shell.run(""), "A\xff"
                             "B\xc3"
                             "CEF\n");
}

TEST_F(terminal, a_line_with_more_characters_than_the_editor_holds_shows_what_runs)
{
    // More characters beyond ASCII than the editor has bytes for: the line is read again as
    // bytes, in the place of the row it was shown in, and each character then takes a column
    // for each of its bytes, so that the cursor stays where the editor puts it.
    std::string text, shown;
    for (unsigned code = 0x400; code < 0x480; ++code) {
        const std::string letter{static_cast<char>(0xc0 | (code >> 6)),
                                 static_cast<char>(0x80 | (code & 0x3f))};
        text += letter;
        shown += letter + " ";
    }
    terminal_session_c shell({}, 24, 300);
    ASSERT_TRUE(shell.prompts("switch#"));
    shell.clear();
    shell.paste("echo " + text + "\u65e5\u672c");
    shell.press(std::string(left) + left + left + "X");
    EXPECT_TRUE(shell.prompts("switch# echo " + shown + "\u65e5 X\u672c"));
    EXPECT_EQ(shell.run(""), text + "\u65e5X\u672c\n");
}
