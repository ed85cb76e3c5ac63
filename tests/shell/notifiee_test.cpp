// What a notifiee hears of the commands typed in the mode of a list.
#include "platform/runtime/component.h"
#include "platform/system/clock.h"
#include "platform/values/text.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_component.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

// Each test types commands in a shell and compares what a component named listener logged with the
// lines expected. The definitions name listener as a notifiee of span, mark, twin and every tell,
// but not of group, so entering a group adds no line of its own. The handler note writes the log,
// the fixture waits until the listener is ready, and heard reads the log back sorted.
constexpr char definitions[] = R"cli(
component demo;
mode-def "/exec/configure/group" "%s(config-group)";
command "demo_group"; mode "/exec/configure"; syntax "group <members>"; keyword group "h";
    vlan-mrange <members> "h"; key <members>; chmode "/exec/configure/group"; end;
command "demo_span"; mode "/exec/configure"; syntax "span <vlan-id-create-delete>"; keyword span "h";
    vlan-mrange <vlan-id-create-delete> "h"; key <vlan-id-create-delete>; chmode "/exec/configure/vlan";
    notifiees "listener"; end;
command "demo_tell"; mode "/exec/configure/group"; syntax "tell <text>"; keyword tell "h";
    string <text> "h"; notifiees "listener"; end;
command "demo_tell"; mode "/exec/configure/if-common"; syntax "tell <text>"; keyword tell "h";
    string <text> "h"; notifiees "listener"; end;
command "demo_tell"; mode "/exec/configure/vlan"; syntax "tell <text>"; keyword tell "h";
    string <text> "h"; notifiees "listener"; end;
command "note_cmd"; mode "/exec/configure/if-common"; syntax "mark"; keyword mark "h";
    handler function qel_terminal_no_xml_input qel; notifiees "listener"; end;
component twin;
command "twin_tell"; mode "/exec/configure/vlan"; syntax "twin <text>"; keyword twin "h";
    string <text> "h"; notifiees "listener"; end;
)cli";

constexpr char log_path[] = "/tmp/listener.log";

/// Notes each command that it hears of, with the modes around it.
int note(_cli_data_t* data, void* root_pointer)
{
    const auto& root = *static_cast<const temp_root_c*>(root_pointer);
    // Modes and command are joined by \x19, shown as a bar in the log. With its nine-character
    // prefix cut, "|ex|conf|vlan 10|tell t" becomes "vlan 10|tell t"; a path without that prefix
    // stays whole.
    std::string line = data->args.string_or(field::fq_command);
    std::ranges::replace(line, '\x19', '|');
    line.erase(0, line.starts_with("|ex|conf|") ? 9 : 0);
    // A write replaces what the file held, so the earlier lines are read and put back in front.
    root.write(log_path, root.read(log_path) + line + "\n");
    return CLI_OK;
}

class notifiees : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(listener.wait_until_ready()); }

    // Sorting hides the order in which members arrive, so expected lists must be sorted too.
    // Duplicates stay, which is how a member told twice would show. A hyphen sorts before a bar:
    // "span 24-25" precedes "span 24|tell t".
    std::vector<std::string> heard() const
    {
        const std::string text = the_switch.read(log_path);
        std::vector<std::string> lines;
        for (const std::string_view line : text_split(text, "\n"))
            if (!line.empty())
                lines.emplace_back(line);
        std::ranges::sort(lines);
        return lines;
    }

    // Declared before the listener, which is built with it and, as members are destroyed in
    // reverse order, goes first.
    test_switch_c the_switch{definitions};
    test_component_c listener{
        the_switch, "listener",
        [this] { cli_register_default_cmd(note, static_cast<temp_root_c*>(&the_switch)); },
        log_path};
};

} // namespace

TEST_F(notifiees, each_hears_once_for_each_member_of_a_range_and_once_for_another_list)
{
    const struct {
        const char* entry;
        const char* prompt;
        std::vector<std::string> heard;
    } cases[] = {
        {"interface ethernet1/1-3",
         "switch(config-if-range)#",
         {"interface ethernet1/1|tell t", "interface ethernet1/2|tell t",
          "interface ethernet1/3|tell t"}},
        {"interface ethernet1/4", "switch(config-if)#", {"interface ethernet1/4|tell t"}},
        {"vlan 10-12",
         "switch(config-vlan)#",
         {"vlan 10|tell t", "vlan 11|tell t", "vlan 12|tell t"}},
        {"vlan 13", "switch(config-vlan)#", {"vlan 13|tell t"}},
        // The command that enters a range has not run inside it.
        {"span 24-25", "switch(config-vlan)#", {"span 24-25", "span 24|tell t", "span 25|tell t"}},
        {"span 26", "switch(config-vlan)#", {"span 26", "span 26|tell t"}},
        // Only the shell knows the mode of this list; it tells of the whole list.
        {"group 20-22", "switch(config-group)#", {"group 20-22|tell t"}},
        {"group 23", "switch(config-group)#", {"group 23|tell t"}},
    };
    terminal_session_c shell;
    shell.run("configure terminal", "switch(config)#");
    for (const auto& [entry, prompt, expected] : cases) {
        the_switch.write(log_path, "");
        shell.run(entry, prompt);
        shell.run("tell t", prompt);
        // The exit has to come before the wait, since lines typed in a VLAN mode are held back
        // until the mode is left.
        shell.run("exit", "switch(config)#");
        // Its result is not needed: if lines are missing after ten seconds, the comparison below
        // fails and prints both lists.
        cli_wait_until(std::chrono::seconds(10), [&] { return heard().size() >= expected.size(); });
        EXPECT_EQ(heard(), expected) << entry;
    }
}

TEST_F(notifiees, each_hears_of_a_command_that_a_library_runs_in_a_range)
{
    terminal_session_c shell;
    shell.run("configure terminal", "switch(config)#");
    const std::pair<const char*, const char*> entries[] = {
        {"interface ethernet1/1-2", "switch(config-if-range)#"},
        {"interface ethernet1/3", "switch(config-if)#"},
    };
    // The log is not emptied between the two, so the check after the loop sees one line for the
    // range and one for the single interface.
    for (const auto& [entry, prompt] : entries) {
        shell.run(entry, prompt);
        shell.run("mark", prompt);
        shell.run("exit", "switch(config)#");
    }
    // No server spreads it over the members: it ran once, for them all.
    EXPECT_THAT(heard(),
                testing::ElementsAre("interface ethernet1/1-2|mark", "interface ethernet1/3|mark"));
}

TEST_F(notifiees, each_hears_once_of_a_member_that_several_instances_take)
{
    // Makes the body of one child process. It writes its marker file only after cli_ready, so the
    // file tells the test that this instance has registered its handler.
    const auto instance = [this](const char* tag) {
        return [this, tag] {
            cli_init("twin", tag, 0);
            cli_register_default_cmd([](_cli_data_t*, void*) -> int { return CLI_OK; }, nullptr);
            cli_ready("twin", tag);
            the_switch.write(std::string("/tmp/twin-") + tag, "");
            cli_main_loop();
            return 0;
        };
    };
    const child_process_c one{instance("1")}, two{instance("2")};
    // Typing starts only when both instances run; with one alone, the test could not show that a
    // member taken twice is told of once.
    ASSERT_TRUE(cli_wait_until(std::chrono::seconds(20), [&] {
        return the_switch.exists("/tmp/twin-1") && the_switch.exists("/tmp/twin-2");
    }));

    terminal_session_c shell;
    shell.run("configure terminal", "switch(config)#");
    for (const char* entry : {"vlan 10-11", "vlan 12"}) {
        shell.run(entry, "switch(config-vlan)#");
        shell.run("twin t", "switch(config-vlan)#");
        shell.run("exit", "switch(config)#");
    }
    // The server tells of this one last, when it has told of the others.
    shell.run("vlan 13", "switch(config-vlan)#");
    shell.run("tell last", "switch(config-vlan)#");
    shell.run("exit", "switch(config)#");
    ASSERT_TRUE(cli_wait_until(std::chrono::seconds(10), [&] {
        return the_switch.read(log_path).find("vlan 13|tell last") != std::string::npos;
    }));
    // A second telling of an earlier member would be in the log by now as a fifth line and break
    // this exact list.
    EXPECT_THAT(heard(), testing::ElementsAre("vlan 10|twin t", "vlan 11|twin t", "vlan 12|twin t",
                                              "vlan 13|tell last"));
}
