// The editor's history of modes: which lines are kept, and which lines each mode recalls.
#include "platform/editor/mode_history.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int exec_group = 0, interface_group = 2, vlan_group = 3;

std::vector<std::string> recalled(const mode_history_c& history, int group, bool strict = false)
{
    std::vector<std::string> lines;
    for (const auto* entry : history.recalled(group, strict))
        lines.push_back(entry->line);
    return lines;
}

/// What the dispatcher does for a line typed in `group`: it is kept, and it may move.
void type(mode_history_c& history, const std::string& line, int group, int level,
          int reason = GL_LEVEL_KEPT, int moved_to = 0)
{
    history.start_line();
    history.add(line, group, 0);
    history.set_level(level, reason);
    if (moved_to)
        history.fix_group(moved_to);
}

} // namespace

TEST(mode_history, each_mode_recalls_its_own_lines_the_global_ones_and_the_modes_it_may_enter)
{
    mode_history_c history;
    type(history, "show version", exec_group, 1);
    type(history, "interface ethernet1/1", exec_group, 2, GL_LEVEL_ENTERED, GL_GROUP_MODE_CHANGE);
    type(history, "description uplink", interface_group, 2);
    type(history, "show clock", interface_group, 2, GL_LEVEL_KEPT, GL_GROUP_GLOBAL);
    type(history, "vlan 10", interface_group, 3, GL_LEVEL_ENTERED, GL_GROUP_MODE_CHANGE);
    type(history, "name users", vlan_group, 3);

    EXPECT_EQ(recalled(history, interface_group),
              (std::vector<std::string>{"interface ethernet1/1", "description uplink", "show clock",
                                        "vlan 10"}));
    EXPECT_EQ(recalled(history, exec_group),
              (std::vector<std::string>{"show version", "interface ethernet1/1", "show clock",
                                        "vlan 10"}));
    // Strict: only what belongs to the mode, or was typed in it.
    EXPECT_EQ(recalled(history, exec_group, true),
              (std::vector<std::string>{"show version", "interface ethernet1/1"}));
    EXPECT_EQ(recalled(history, interface_group, true),
              (std::vector<std::string>{"description uplink", "show clock", "vlan 10"}));

    // Back at the top, a line that entered a deeper mode is not recalled.
    type(history, "end", vlan_group, 1);
    EXPECT_EQ(recalled(history, exec_group),
              (std::vector<std::string>{"show version", "interface ethernet1/1", "show clock"}));
}

TEST(mode_history, blank_lines_repetitions_and_the_limit_keep_the_newest_lines_once)
{
    mode_history_c history;
    for (const char* line : {"show clock", " \t", "", "show clock", "show users"})
        history.add(line, exec_group, 0);
    history.add("show users", interface_group, 0);
    ASSERT_EQ(history.entries().size(), 3U);
    EXPECT_EQ(history.entries()[0].line, "show clock");
    EXPECT_EQ(history.entries()[2].typed_group, interface_group);
    EXPECT_LT(history.entries()[0].serial, history.entries()[1].serial);

    // A line that was not kept is not the one that moves or is forgotten.
    history.add("   ", exec_group, 0);
    history.fix_group(GL_GROUP_GLOBAL);
    history.forget_last();
    ASSERT_EQ(history.entries().size(), 3U);
    EXPECT_EQ(history.entries()[2].group, interface_group);
    history.add("show vlan", exec_group, 0);
    history.forget_last();
    history.forget_last();
    EXPECT_EQ(history.entries().size(), 3U);

    history.set_limit(2);
    ASSERT_EQ(history.entries().size(), 2U);
    EXPECT_EQ(history.entries()[0].line, "show users");
    history.set_limit(0);
    history.add("show clock", exec_group, 0);
    EXPECT_TRUE(history.entries().empty());
}
