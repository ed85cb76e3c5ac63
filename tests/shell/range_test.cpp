// Ranges and VLAN batches as their component sees them.
#include "platform/aaa/aaa_rules.h"
#include "platform/runtime/component.h"
#include "platform/system/clock.h"
#include "platform/system/root.h"
#include "platform/values/range_records.h"
#include "platform/values/text.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_component.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

#include <pwd.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// Most tests here type commands against a component named probe and compare its log, the screen or
// the running configuration; the last two use a switch without probe. The name probe_mark belongs
// to commands in several modes, so one registration brings pick, queue and every mark to the same
// handler. That handler logs a command before it waits or refuses, so the log shows what arrived,
// in order, even when it was turned down.
constexpr char definitions[] = R"cli(
component probe;
mode-def "/exec/configure/queue" "%s(config-queue)";
command "probe_mark"; mode "/exec"; syntax "pick <vlans>"; keyword pick "h";
    vlan-mrange <vlans> "h"; end;
command "probe_mark"; mode "/exec/configure/vlan"; syntax "mark <text>"; keyword mark "h";
    string <text> "h"; end;
command "probe_mark"; mode "/exec/configure/line"; syntax "mark <text>"; keyword mark "h";
    string <text> "h"; end;
command "_cli_line_access_class_cmd"; mode "/exec/configure/line"; syntax "access-class";
    keyword access-class "h"; end;
command "probe_mark"; mode "/exec/configure/if-common"; syntax "[no] queue <n>"; keyword no "h";
    keyword queue "h"; integer <n> "h" 1 8; key <n>; chmode "/exec/configure/queue"; end;
command "probe_mark"; mode "/exec/configure/queue"; syntax "mark <text>"; keyword mark "h";
    string <text> "h"; end;
)cli";

constexpr char log_path[] = "/tmp/probe.log";
constexpr char release_path[] = "/tmp/probe.release";

/// Logs each command with its modes. It refuses "mark NUMBER" on that vty line and "mark all"
/// everywhere, and keeps "mark hold" waiting until the test releases it.
int mark(_cli_data_t* data, void* root_pointer)
{
    const auto& root = *static_cast<const temp_root_c*>(root_pointer);
    std::string line = data->args.string_or(field::fq_command);
    std::ranges::replace(line, '\x19', '|');
    // Leaves "line vty 1|mark 1" of "|ex|conf|line vty 1|mark 1"; a command typed outside
    // configuration loses only the four characters "|ex|".
    line.erase(0, line.starts_with("|ex|conf|") ? 9 : 4);
    // For pick the path gives way to the list itself, with a space after each pair: "pick 7,3-4,5"
    // is logged as "3-5 7-7 ".
    if (const tlv_c* vlans = data->args.find("<vlans>")) {
        const auto& list = *vlans->as<qel_int_multi_range_>();
        line.clear();
        for (const auto [low, high] : std::span(list.pairs, list.count))
            line += text_format("%d-%d ", low, high);
    }
    root.write(log_path, root.read(log_path) + line + "\n");

    const std::string text = data->args.string_or("<text>");
    if (text == "hold")
        cli_wait_until(std::chrono::seconds(60), [&] { return root.exists(release_path); });
    // The bar after the number makes the match exact: "mark 1" is refused on "line vty 1|" but
    // would not be on "line vty 10|". Without a text, as for access-class, the prefix is "line vty
    // |", which fits no numbered line.
    const bool refused = text == "all" || line.starts_with("line vty " + text + "|");
    return refused ? cli_cmd_error(data, "Refused") : CLI_OK;
}

class ranges : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(probe.wait_until_ready()); }

    std::string received() const { return the_switch.read(log_path); }

    test_switch_c the_switch{definitions};
    test_component_c probe{the_switch, "probe",
                           [this] {
                               for (const char* name : {"probe_mark", "_cli_line_access_class_cmd"})
                                   cli_register_cmd(name, mark,
                                                    static_cast<temp_root_c*>(&the_switch));
                           },
                           log_path};
};

} // namespace

TEST_F(ranges, a_vlan_list_arrives_compacted_and_without_reserved_vlans)
{
    // With these reserved, "pick 90-210" loses its middle and arrives as two pairs, while "pick
    // 120-130" has nothing left, is refused and does not reach the log.
    the_switch.set("reserved_vlans", "100-199");
    terminal_session_c shell;
    shell.run("pick 7,3-4,5");
    shell.run("pick 90-210");
    EXPECT_THAT(shell.run("pick 120-130"), HasSubstr("invalid vlans (reserved values)"));
    EXPECT_EQ(received(), "3-5 7-7 \n90-99 200-210 \n");
    shell.run("conf t", "switch(config)#");
    shell.press("vlan ?");
    EXPECT_TRUE(shell.shows("<1-99,200-4094>"));
}

TEST_F(ranges, tab_completes_inside_an_interface_name)
{
    terminal_session_c shell;
    shell.run("conf t", "switch(config)#");
    shell.press("interface loop\t");
    EXPECT_TRUE(shell.prompts("switch(config)# interface loopback"));
    // The Tab before this also added a space: these keys begin with "1", yet the line then reads
    // "loopback 1".
    shell.press("1, loo\t");
    EXPECT_TRUE(shell.prompts("switch(config)# interface loopback 1, loopback"));
}

TEST_F(ranges, a_role_is_held_to_its_vlans_and_interfaces)
{
    // The rules name the user who runs the test, found through the effective user id, so that the
    // role applies to the shell started below.
    the_switch.write(AAA_RULES_FILE, text_format("role some like network-admin\n"
                                                 " vlans 10-20\n interfaces ethernet1/1-4\n"
                                                 "user %s some privilege 15\n",
                                                 getpwuid(geteuid())->pw_name));
    terminal_session_c shell;
    shell.run("conf t ; vlan 10-12", "switch(config-vlan)#");
    // A list is denied as a whole when part of it is outside the role: VLAN 13 alone would be
    // allowed, yet the configuration below must not have it.
    EXPECT_THAT(shell.run("vlan 10-30", "switch(config)#"), HasSubstr("denied"));
    EXPECT_THAT(shell.run("interface range ethernet1/4-5", "switch(config)#"), HasSubstr("denied"));
    shell.run("interface range all", "switch(config-if-range)#");
    // The range of all interfaces may be entered, and the role is applied to each member of the
    // shutdown instead: ethernet1/4 gets it, ethernet1/5 does not.
    EXPECT_THAT(shell.run("shutdown", "switch(config-if-range)#"), HasSubstr("with 93 errors"));

    const std::string config = the_switch.running_config();
    EXPECT_THAT(config, HasSubstr("vlan 12\n"));
    EXPECT_THAT(config, Not(HasSubstr("vlan 13\n")));
    EXPECT_THAT(config, HasSubstr("ethernet1/4\n shutdown"));
    EXPECT_THAT(config, Not(HasSubstr("ethernet1/5")));
}

TEST_F(ranges, vlan_lines_arrive_on_leaving_the_mode_and_one_shell_at_a_time)
{
    terminal_session_c first, second;
    first.run("conf t ; vlan 1 ; mark hold ; mark a ; mark b", "switch(config-vlan)#");
    second.run("conf t ; vlan 2 ; mark c ; mark d", "switch(config-vlan)#");
    EXPECT_EQ(received(), "");

    first.press("exit\r");
    // Once "mark hold" is in the log, the first batch is in hand and stays there until the release
    // file appears. The second shell must send its own lines before that, or the test would not
    // show them waiting their turn.
    ASSERT_TRUE(first.waits_until([&] { return !received().empty(); }));
    second.press("end\r");
    ASSERT_TRUE(second.waits_until([&] { return !second.is_editing(); }));
    the_switch.write(release_path, "");
    ASSERT_TRUE(first.prompts("switch(config)#"));
    ASSERT_TRUE(second.prompts("switch#"));
    EXPECT_EQ(received(), "vlan 1|mark hold\nvlan 1|mark a\nvlan 1|mark b\n"
                          "vlan 2|mark c\nvlan 2|mark d\n");
}

TEST_F(ranges, a_submode_is_entered_for_each_member)
{
    terminal_session_c shell;
    shell.run("conf t ; interface range loopback1-2 ; queue 3", "switch(config-queue)#");
    // The shell sees one backslash at the end of the line, asks for more with ">" and joins x to
    // it, so both members get "mark x".
    shell.run("mark \\", ">");
    shell.run("x", "switch(config-queue)#");
    shell.run("exit", "switch(config-if-range)#");
    shell.run("queue 4", "switch(config-queue)#");
    // Typed inside the queue mode, the command still takes effect in the range mode above, and the
    // prompt goes back there. No queue 4 may remain between the two interfaces in the
    // configuration.
    shell.run("no queue 4", "switch(config-if-range)#");
    EXPECT_THAT(the_switch.running_config(),
                HasSubstr("interface loopback1\n queue 3\n  mark x\n!\n"
                          "interface loopback2\n queue 3\n  mark x\n"));

    // Nothing of the range is left when it is ended from inside a submode.
    shell.run("queue 5", "switch(config-queue)#");
    shell.run("end");
    // A command for one interface prints no count; the word would appear if the shell still sent
    // lines to a range.
    EXPECT_EQ(shell.run("conf t ; interface loopback1 ; shutdown", "switch(config-if)#")
                  .find("Dispatched"),
              std::string::npos);
}

TEST_F(ranges, a_line_range_counts_refusals_and_spares_the_console_an_access_class)
{
    constexpr char prompt[] = "switch(config-line-range)#";
    terminal_session_c shell;
    shell.run("conf t ; line range 0 1", prompt);
    EXPECT_EQ(shell.run("access-class", prompt), "  Dispatched 0 msg\n");
    shell.run("line range vty 0 2", prompt);
    // A refusal is counted and does not stop the rest: vty 1 refuses, and vty 2 still gets the
    // command.
    EXPECT_EQ(shell.run("mark 1", prompt), "% Refused\n  Dispatched 3 msgs, with 1 error\n");
    EXPECT_EQ(received(), "line vty 0|mark 1\nline vty 1|mark 1\nline vty 2|mark 1\n");
    shell.run("line range all", prompt);
    EXPECT_EQ(shell.run("access-class", prompt), "  Dispatched 16 msgs\n");
}

TEST_F(ranges, the_members_of_a_typed_line_share_one_pager)
{
    constexpr char prompt[] = "switch(config-line-range)#";
    terminal_session_c shell({}, 4);
    shell.run("conf t ; line range vty 0 4", prompt);
    // Each of the five members refuses, so the page has to fill from five separate errors.
    shell.press("mark all\r");
    // A pager per member would never fill a page with one line.
    ASSERT_TRUE(shell.shows("--More--"));
    shell.press(" ");
    ASSERT_TRUE(shell.prompts(prompt));
    EXPECT_THAT(shell.screen(), HasSubstr("Dispatched 5 msgs, with 5 errors"));
}

TEST_F(ranges, control_c_stops_the_members_and_stays_in_the_range)
{
    constexpr char prompt[] = "switch(config-line-range)#";
    terminal_session_c shell;
    shell.run("conf t ; line range vty 0 4", prompt);
    shell.press("mark hold\r");
    ASSERT_TRUE(shell.waits_until([&] { return !received().empty(); }));
    shell.press("\003");
    ASSERT_TRUE(shell.shows("Dispatched 1 msg\n"));
    ASSERT_TRUE(shell.prompts(prompt));
    // The shell has moved on after the interrupt, but the handler still waits for this file.
    the_switch.write(release_path, "");
    // All five are still members after the interrupt. The length lines do not go to probe, so its
    // log keeps a single entry.
    EXPECT_EQ(shell.run("length 9", prompt), "  Dispatched 5 msgs\n");
    EXPECT_EQ(received(), "line vty 0|mark hold\n");
}

TEST(named_ranges, outlast_a_restart_once_saved)
{
    const test_switch_c the_switch;
    the_switch.configure("define interface-range up ethernet2/47-48\n"
                         "copy running-config startup-config\n");
    the_switch.stop();
    the_switch.start();
    // Two messages, for ethernet2/47 and ethernet2/48, show that the name still stands for both
    // after the restart.
    EXPECT_THAT(the_switch.configure("interface range name up\nshutdown\n").output,
                HasSubstr("Dispatched 2 msgs"));
    EXPECT_THAT(the_switch.running_config(), HasSubstr("ethernet2/48\n shutdown"));
}

TEST(dispatched_file, cannot_enter_a_range_mode)
{
    const test_switch_c the_switch;
    the_switch.write("/bootflash/range.cfg", "interface range ethernet1/1-2\n shutdown\n");
    EXPECT_THAT(the_switch.shell("copy /bootflash/range.cfg running-config\n").output,
                HasSubstr("A range mode cannot be entered here"));
    // Neither the range nor the shutdown after it may leave a trace.
    EXPECT_THAT(the_switch.running_config(), Not(HasSubstr("interface")));
}
