// The commands that describe the grammar, on a few definitions of their own and on the shipped
// ones.
#include "cli_tparser/builtins/syntax_format.h"
#include "platform/values/text.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

// Exercises the "show cli" commands that list the grammar, mainly on a small component whose
// definitions are written before the switch starts. The fixture's show method runs such a command
// and returns its output, which the tests match by exact text where it is stable and by patterns
// where it holds addresses or numbers. The layout of a syntax is also tested directly through
// format_syntax, the limit on listings has a switch and a component of its own, and the last test
// uses a terminal because the answer depends on the mode the user is in.
constexpr char lab_definitions[] = R"(component lab;
scope global local;
command "lab_show_cmd";
    mode "/exec";
    syntax "show lab [<n>] [__readonly__ [<out>] <more>]";
    keyword show "Show running system information";
    keyword lab "Lab";
    integer <n> "Bench" 1 9;
    keyword __readonly__ "Output";
    string <out> "Output";
    string <more> "Output";
end;
command "lab_probe_cmd";
    mode "/exec";
    syntax "probe {near | far <host>} now";
    keyword probe "Probe";
    keyword near "Near";
    keyword far "Far";
    string <host> "Host";
    keyword now "Now";
    permission admin;
end;
command "lab_config_cmd";
    mode "/exec";
    syntax "show running-config lab";
    keyword show "Show running system information";
    keyword running-config "Current operating configuration";
    keyword lab "Lab";
end;
command "lab_speed_cmd";
    mode "/exec/configure/if-common";
    syntax "lab-speed <speed>";
    keyword lab-speed "Speed";
    integer <speed> "Speed" 1 5;
end;
)";

// Brings up a switch that knows the lab component in addition to the shipped definitions.
class introspection : public testing::Test {
protected:
    introspection()
    {
        // The member sw is already built at this point, but stopped; the file has to be there
        // before start.
        sw.write("/orva/etc/cli/lab.cli", lab_definitions);
        sw.start();
    }

    // The text may hold a newline and a second full command; both then run in the same shell,
    // which the test of the process number relies on.
    std::string show(const std::string& what) { return sw.shell("show cli " + what + "\n").output; }

    test_switch_c sw{test_switch_c::stopped_t{}};
};

} // namespace

TEST(format_syntax, normalises_and_lays_out)
{
    // Without layout the result is one line: a blank after each token, brackets set apart and the
    // quotes round the @ dropped.
    EXPECT_EQ(format_syntax("a  '@'[b|c]", false), "a @ [ b | c ] ");
    // With layout, an alternative begins a new line with its bar under the brace that it belongs
    // to.
    EXPECT_EQ(format_syntax("[no] a {b|c [d] e} f", true), "***(0) [no] a { b\n"
                                                           "              | c [ d ]\n"
                                                           "                  e }\n"
                                                           "                f");
    // A word of 500 letters does not fit: the text is cut inside it, and the marker stands in
    // place of the rest, including the "[b]".
    EXPECT_THAT(format_syntax((std::string(500, 'a') + " [b]").c_str(), true),
                AllOf(StartsWith("***(1) a"), EndsWith("a ...too long...")));
}

TEST_F(introspection, syntax_is_listed_and_filtered)
{
    // From __readonly__ on, the optional part is shown as empty brackets, so its inner words do
    // not reach the user.
    EXPECT_THAT(show("syntax component lab"),
                AllOf(StartsWith("MODE /exec\n(0) show "), HasSubstr(") show lab [ <n> ] [ ] \n"),
                      EndsWith("\n(2) probe { near | far <host> } now \n")));
    // The __readonly__ part marks a command as having structured output. The next check looks for
    // show commands without one; "probe" is no show command and appears in neither list.
    EXPECT_EQ(show("syntax component lab has-xml-out"),
              "MODE /exec\n(0) (lab) show lab [ <n> ] [ ] \n");
    EXPECT_EQ(show("syntax component lab has-no-xml-out"),
              "MODE /exec\n(0) (lab) show running-config lab \n");
    EXPECT_THAT(show("syntax component lab roles"), HasSubstr("now  0xc013\n"));
    // The mask printed for probe, 0xc013, contains the bit 0x10, so this filter keeps it; "show
    // lab" drops out.
    EXPECT_THAT(show("syntax component lab roles-mask 0x10"),
                AllOf(HasSubstr("probe"), Not(HasSubstr("show lab"))));
    EXPECT_THAT(show("syntax network-admin"),
                AllOf(HasSubstr(") probe"), HasSubstr(") show running-config")));
    // An operator misses not only probe, which asks for the admin permission, but also "show
    // running-config", whose definition names no permission.
    EXPECT_THAT(show("syntax network-operator"),
                AllOf(HasSubstr(") show lab"), Not(HasSubstr(") probe")),
                      Not(HasSubstr(") show running-config"))));
    // The command is defined in if-common, and the recursive listing shows it under the interface
    // mode that takes it over.
    EXPECT_THAT(show("syntax component lab recurse long"),
                ContainsRegex("MODE /exec/configure/if-ethernet\n[*]{3}.[0-9]+. lab-speed"));
    EXPECT_THAT(show("syntax component cmd"), HasSubstr(") scope { global | local"));

    const program_result_t missing = sw.shell("show cli syntax mode /nowhere\n");
    EXPECT_THAT(missing.output, HasSubstr("Couldn't find mode_name /nowhere\n"));
    EXPECT_NE(missing.status, 0);
}

TEST_F(introspection, the_list_has_every_form)
{
    // Optional parts and alternatives are written out one form per line, the longer form of "show
    // lab" first. The integer shows its limits from the definition, 1 to 9.
    EXPECT_THAT(show("list component lab"),
                AllOf(StartsWith("MODE /exec\nshow "),
                      HasSubstr("\nshow lab <int:1-9> \nshow lab \n"),
                      EndsWith("\nprobe near now \nprobe far <str> now \n")));
    // The three lines are the mode heading and the two forms of "show lab".
    EXPECT_EQ(show("list component lab has-xml-out | count"), "3\n");
    EXPECT_THAT(show("list component lab detail"), HasSubstr("probe far {48 WORD } now  [10]\n"));
    // With one form allowed, the rest of a command is left out: "probe near now" appears and the
    // far form does not.
    EXPECT_THAT(show("list component lab max-per-cmd 1"),
                AllOf(HasSubstr("*** aborting show lab [ <n> ] [ ] :\n***(0) show lab"),
                      HasSubstr("probe near now"), Not(HasSubstr("probe far"))));
    EXPECT_THAT(show("nodes component lab recurse"), HasSubstr("lab-speed <int:1-5> \n"));
    EXPECT_THAT(show("list recurse detail"), HasSubstr("\nshow cli modes "));
}

TEST(introspection_limit, the_list_stops_walking_a_command_with_countless_forms)
{
    std::string syntax = "many";
    std::string words;
    // Forty independent optional words allow 2 to the power of 40 forms, about a million million,
    // so the listing can finish only if the walk itself stops, not just the printing.
    for (int i = 0; i < 40; ++i) {
        syntax += text_format(" [w%d]", i);
        words += text_format("keyword w%d \"Word\";\n", i);
    }
    const test_switch_c sw("component big;\ncommand \"many_cmd\";\nmode \"/exec\";\nsyntax \"" +
                           syntax + "\";\nkeyword many \"Many\";\n" + words + "end;\n");
    // A command gets 100 forms when no limit is given. It belongs to the component big, so the
    // listing for demo below has none of it.
    EXPECT_EQ(sw.shell("show cli list | include ^many | count\n").output, "100\n");
    EXPECT_EQ(sw.shell("show cli list component demo | include ^many | count\n").output, "0\n");
}

TEST_F(introspection, nodes_and_modes_describe_the_graph)
{
    EXPECT_THAT(show("nodes"), ContainsRegex("\n n probe -0x[0-9a-fx]+ .0.\n    n [{] -0x"));
    EXPECT_THAT(
        show("nodes component lab"),
        AllOf(StartsWith("MODE /exec\n"), HasSubstr("\n    n lab -0x"), Not(HasSubstr(" n cli "))));
    EXPECT_THAT(
        show("nodes mode /exec/configure/if-ethernet"),
        HasSubstr("inherited mode /exec/configure/if-common \n" + std::string(40, '=') + "\n n "));
    // The leading number is the depth of the mode, starting with 1 for /exec. The shared mode
    // if-common is left out, although commands are defined in it.
    EXPECT_THAT(show("modes"),
                AllOf(StartsWith("1: mode=/exec\n"), HasSubstr("\n2:  mode=/exec/configure\n"),
                      HasSubstr("\n2:  cmd=%s(config)# "),
                      HasSubstr("\n3:   mode=/exec/configure/if-ethernet\n"), HasSubstr(" *\n"),
                      Not(HasSubstr("if-common"))));
}

TEST_F(introspection, components_are_looked_up)
{
    const std::string by_name = show("paths lab 17");
    // Type 17 is 0x11, which is how the printed id begins. The string <host> is of another type
    // and must not appear.
    EXPECT_THAT(by_name, AllOf(ContainsRegex("0x11[0-9a-f]{6} type 17 /exec show lab <n>\n"),
                               Not(HasSubstr("<host>"))));
    // The index of a component is read from the output instead of being assumed; asking by that
    // number must then give the same text as asking by name.
    int index = 0;
    ASSERT_EQ(std::sscanf(by_name.c_str(), "component index %d", &index), 1);
    EXPECT_EQ(show(text_format("paths %d 17", index)), by_name);
    EXPECT_THAT(show("paths lab"), HasSubstr("/exec probe far <host>\n"));
    EXPECT_THAT(show("paths nobody"), HasSubstr("component index 0\n% No such component\n"));

    EXPECT_THAT(show("tags"), HasSubstr("demo \n"));
    // Both commands go to one shell, so the number printed by the first must be the one listed for
    // "clic" by the second.
    const std::string own = show("pid\nshow cli tags");
    int pid = 0;
    ASSERT_EQ(std::sscanf(own.c_str(), "pid is %d", &pid), 1);
    EXPECT_THAT(own, HasSubstr(text_format("clic %d\n", pid)));
}

TEST_F(introspection, a_terminal_lists_the_mode_that_it_is_in)
{
    terminal_session_c shell;
    ASSERT_TRUE(shell.prompts("switch#"));
    constexpr char prompt[] = "switch(config-if)#";
    // The prompt changes with the mode, so it is handed to each run from here on. No listing below
    // names a mode: lab-speed turns up because the terminal is in an interface.
    shell.run("configure terminal ; interface ethernet 1/1", prompt);
    EXPECT_THAT(shell.run("show cli list component lab", prompt), HasSubstr("lab-speed <int:1-5>"));
    EXPECT_THAT(shell.run("show cli syntax component lab", prompt),
                HasSubstr("(0) lab-speed <speed>"));
}
