/*
 * Looks commands up in a small set of sample definitions spread over the exec, configure, vlan,
 * global and output modes. The tests ask for help, completion, matches and listed lines from
 * different modes, and check which mode answered. The last test defines the same sample, then
 * starts this program again as a child that attaches to the shared tree and repeats such lookups
 * there.
 */
#include "tests/definitions/fixture.h"

#include <unistd.h>

namespace {

constexpr char vlan_mode[] = "/exec/configure/vlan";

// Both the tests of the class and the shared tree test use this sample, so a change here must also
// fit the words that use_attached_tree() expects.
void define_sample(definitions_fixture_c& fixture)
{
    fixture.define("show {clock | users}");
    fixture.define("[no] hostname <name>", R"(string <name> "Name")", configure);
    fixture.define("name <text>", R"(string <text> "Name")", vlan_mode);
    fixture.define("exit", "", mode_path::global);
    fixture.load(R"(
command "grep"; mode "/output"; syntax "'|' {grep <pattern> | count}"; attribute can-filter;
    keyword "|" "Pipe"; keyword grep "H"; keyword count "H"; string <pattern> "H"; end;
)");
}

class Lookup : public definitions_test_c {
protected:
    Lookup() { define_sample(*this); }

    // Builds its own mode stack and context, so that a call depends on nothing that an earlier
    // lookup left behind.
    std::string all_lines(const char* start, const char* mode)
    {
        test_mode_stack_c stack(mode);
        parse_context_c context(&server);
        return output_of([&] { modes.force_auto_complete(context, stack, start, stdout); });
    }
};

TEST_F(Lookup, HelpComesFromTheNearestModeThatHasSomeAndFromGlobal)
{
    test_mode_stack_c stack(vlan_mode);
    // The vlan mode has "name" to offer, so the search climbs no further; "exit" is added from the
    // global mode. An empty found_mode means that no enclosing mode had to help.
    EXPECT_THAT(help("", stack), ElementsAre("exit", "name"));
    EXPECT_EQ(labels.found_mode, std::nullopt);
    EXPECT_STREQ(context().mode_name, vlan_mode);

    // No vlan command starts with "ho", so the answer comes from configure, and both the labels
    // and the context say so.
    EXPECT_THAT(help("ho", stack), ElementsAre("hostname"));
    EXPECT_EQ(labels.found_mode, configure);
    EXPECT_STREQ(context().mode_name, configure);
    EXPECT_EQ(stack.current_index, 1);

    // Neither vlan nor configure knows "show", which makes exec the third mode to be consulted.
    EXPECT_THAT(help("show ", stack), ElementsAre("clock", "users"));
    EXPECT_EQ(labels.modes_consulted, 3U);
    EXPECT_THAT(help("ex", stack), ElementsAre("exit"));
    EXPECT_THAT(help("zzz", stack), IsEmpty());
}

TEST_F(Lookup, SomeStatesKeepEnclosingModesOutOfReach)
{
    test_mode_stack_c stack(vlan_mode);
    // With the base at 1, configure stays within reach but exec, below it at 0, does not.
    stack.virtual_base = 1;
    EXPECT_THAT(help("ho", stack), ElementsAre("hostname"));
    EXPECT_THAT(help("sh", stack), IsEmpty());

    // Confining vlan hides configure, while "show" from exec still comes through. The sticky mode
    // set further down hides exec as well and leaves the global "exit".
    modes.find_mode(vlan_mode)->set_confined(true);
    EXPECT_THAT(help("ho", vlan_mode), IsEmpty());
    EXPECT_THAT(help("sh", vlan_mode), ElementsAre("show"));

    g_cli_sticky_mode = 1;
    EXPECT_THAT(help("sh", vlan_mode), IsEmpty());
    EXPECT_THAT(help("ex", vlan_mode), ElementsAre("exit"));
}

TEST_F(Lookup, DoReachesExecFromConfigurationOnly)
{
    // The word "do" is taken in either case. In exec itself it is no prefix, so nothing completes.
    EXPECT_THAT(complete("DO show c", vlan_mode), ElementsAre("clock"));
    EXPECT_THAT(complete("do show c"), IsEmpty());
}

TEST_F(Lookup, TextAfterAPipeIsCompletedAsOutput)
{
    for (const char* mode : {mode_path::exec, vlan_mode}) {
        EXPECT_THAT(help("show clock | ", mode), ElementsAre("count", "grep"));
        EXPECT_THAT(help("show clock | grep x | co", mode), ElementsAre("count"));
        // The segment starts at the last pipe, blank included: the earlier "grep x" is already
        // complete and plays no part in finding "count".
        EXPECT_STREQ(context().segment_start, " | co");
        EXPECT_EQ(labels.found_mode, std::nullopt);
        // An unknown filter gives no help, yet the context still names the output mode, as the
        // pipe alone decides where the text is looked up.
        EXPECT_THAT(help("show clock | zzz x", mode), IsEmpty());
        EXPECT_STREQ(context().mode_name, "/output");
    }
    EXPECT_THAT(help("hostname a | ", configure), IsEmpty());
}

TEST_F(Lookup, ListsWholeLinesOfTheModeOrElseOfThoseAroundIt)
{
    define("shutdown", "", "/exec/configure/if-common");
    define("address dhcp", "", "/exec/configure/if-routing");
    // Commands of the sets that if-vlan includes count as its own. As it has lines to list,
    // neither "hostname" from configure nor "exit" from the global mode is added.
    EXPECT_EQ(all_lines("", "/exec/configure/if-vlan"), "shutdown \naddress dhcp \n");
    // The vlan mode has no line that starts with "show ", so the lines come from exec.
    EXPECT_THAT(all_lines("show ", vlan_mode),
                testing::AllOf(HasSubstr("show clock \n"), HasSubstr("show users \n")));
}

TEST_F(Lookup, PrivilegeChangesReachBothFormsAndEveryModeThatIsNamed)
{
    define("mtu | no mtu", "", "/exec/configure/if-vlan");
    define("mtu", "", "/exec/configure/if-loopback");
    parse_context_c changing(&server);
    // At level 5 the session can't match commands that still have their default level, so a match
    // below proves that the level was lowered.
    privilege = 5;

    EXPECT_EQ(modes.set_command_privilege(changing, configure, "zzz", 5), 0);
    // The plain form is named, but "no hostname" changes with it. Restoring through the "no" form
    // works the other way round and takes "hostname" out of reach again.
    EXPECT_EQ(modes.set_command_privilege(changing, configure, "hostname", 5), 1);
    EXPECT_TRUE(match("no hostname a", configure));
    EXPECT_EQ(modes.set_command_privilege(changing, configure, "no hostname", privilege_restore),
              1);
    EXPECT_FALSE(match("hostname a", configure));

    // "if-" is the start of several mode names. The result tells that something matched and is no
    // count: mtu changes in both if-vlan and if-loopback, and the call still gives 1.
    EXPECT_EQ(modes.set_command_privilege(changing, "if-", "mtu", 5), 1);
    EXPECT_TRUE(changing.has_keyword("mtu"));
    EXPECT_TRUE(match("no mtu", "/exec/configure/if-vlan"));
    EXPECT_TRUE(match("mtu", "/exec/configure/if-loopback"));
}

TEST_F(Lookup, AnAliasTakesALevelByItsNameAlone)
{
    const alias_map_c* alias = server.alias_maps.add_map_item("wr", "write");
    // Blanks around the name are ignored, and privilege_keep finds the alias without touching its
    // level, so 3 is still there after the second call. A "no" form, further words, an
    // abbreviation or an empty line match nothing and give 0.
    EXPECT_EQ(set_alias_privilege(&server.alias_maps, " wr ", 3), 1);
    EXPECT_EQ(set_alias_privilege(&server.alias_maps, "wr", privilege_keep), 1);
    for (const char* line : {"no wr", "wr mem", "w", ""})
        EXPECT_EQ(set_alias_privilege(&server.alias_maps, line, 9), 0) << line;
    EXPECT_EQ(alias->privilege, 3);
    set_alias_privilege(&server.alias_maps, "wr", privilege_restore);
    EXPECT_EQ(alias->privilege, 15);
}

// The half of the test below that runs in a program started anew, with other addresses.
void use_attached_tree()
{
    ASSERT_TRUE(cli_smalloc_open(segment_id::server));
    auto& server = *static_cast<clis_c*>(cli_get_fixed_data());
    // The server object starts with its layout version. It is compared before any member is used,
    // since a program with another layout would read the members at wrong places.
    ASSERT_EQ(*static_cast<const uint32_t*>(cli_get_fixed_data()), CLIS_LAYOUT_VERSION);
    mode_tree_c& modes = *server.get_mode_tree();

    parse_context_c context(&server);
    // "host" is short for "hostname", so this checks abbreviations and the captured <name> in one
    // lookup.
    const auto* command = server.get_command(context, configure, "host edge");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->command_name, "hostname");
    EXPECT_STREQ(context.string_or("<name>"), "edge");

    test_mode_stack_c stack(vlan_mode);
    // The four lines find their word in four different places: the vlan mode itself, exec, the
    // global mode and the output mode.
    for (const auto& [line, word] : {std::pair{"na", "name"},
                                     {"show cl", "clock"},
                                     {"ex", "exit"},
                                     {"show users | gr", "grep"}}) {
        help_label_ptrs_c labels;
        context.reset(line);
        modes.get_command_complete(context, stack, line, labels);
        ASSERT_EQ(labels.count(), 1U) << line;
        EXPECT_EQ(labels[0]->name, word);
    }

    string_c prompt;
    EXPECT_STREQ(modes.get_prompt(prompt, vlan_mode, nullptr, nullptr, "edge", nullptr),
                 "edge(config-vlan)");
    // An attached program can't add to the tree: a missing mode yields the dummy mode, and adding
    // a mode that exists returns it with its old prompt.
    EXPECT_EQ(server.get_mode("/missing", 0), modes.find_mode(mode_path::dummy));
    EXPECT_STREQ(modes.add_mode(vlan_mode, "other")->get_prompt(), "%s(config-vlan)");
}

TEST(SharedTree, AnotherProgramAttachesReadOnlyAndUsesIt)
{
    constexpr char attach_variable[] = "QEL_TEST_ATTACH";
    if (std::getenv(attach_variable))
        return use_attached_tree();

    // The fixture has to outlive the child, which works on the tree defined here.
    definitions_fixture_c fixture;
    define_sample(fixture);
    child_process_c session([&] {
        // The environment survives execl, so the new program sees the variable and takes the other
        // branch of this same test. It has to be set first, because execl returns only if it
        // fails.
        setenv(attach_variable, "1", 1);
        return execl("/proc/self/exe", "session", "--gtest_filter=SharedTree.*", nullptr);
    });
    EXPECT_EQ(session.wait(), 0);
}

} // namespace
