/*
 * Loads definitions into one parse tree and checks what the merge shares, keeps, removes and
 * reports. Tests compare the graph as text or match lines against the merged tree. g_merge_in
 * decides what a load does: 1 adds the commands and 0 takes them out again. Further tests follow
 * the token ids and XML names that nodes carry.
 */
#include "cli_private/common/scoped_value.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/token_id.h"
#include "cli_private/grammar/xml_names.h"
#include "tests/grammar/fixture.h"

namespace {

using Merge = grammar_test_c;

TEST_F(Merge, CommandsShareTheirBeginnings)
{
    for (const char* syntax :
         {"show x", "show y", "show x", "[no] a {b|c}+ d", "[no] a {b|c}+ e", "[no] a {c|b}"})
        add(syntax);
    // This y differs from the first in being hidden, so it gets a node of its own, while the
    // repeated "show x" adds nothing.
    add("show y", "hidden y");
    // Members must agree in order to be shared: both "{b|c}+" forms use one group and part only at
    // d and e, but "{c|b}" stands apart.
    EXPECT_EQ(graph_below(tree().root),
              "(show (x $,y $,y $),[no] a ({or(b|c)} + (d $,e $),{or(c|b)} $))");
}

TEST_F(Merge, RemovingACommandLeavesTheOthersAlsoForAReadOnlySession)
{
    const std::string removed = definition("show x [y]") + definition("reload");
    load(definition("show x z"));
    load(removed, "removed.cli");
    const scoped_value_c removing(g_merge_in, 0);
    // The same text under the same file name is loaded again, now with g_merge_in at 0, which
    // takes its commands out. "show x" loses its end and its y, but x stays because "show x z"
    // still needs it.
    load(removed, "removed.cli");
    EXPECT_EQ(graph_below(tree().root), "show x z $");

    // The child closes the shared memory and opens it again before matching, so it has to find the
    // tree through its own mapping. Its exit code is 2 if opening fails, 1 for a wrong answer and
    // 0 for success.
    child_process_c session([&] {
        cli_smalloc_close();
        if (!cli_smalloc_open(segment_id::server))
            return 2;
        const bool as_expected = match("sh x z") && !match("show x y") && !match("reload") &&
                                 help("show x ") == std::vector<std::string>{"z"};
        return as_expected ? 0 : 1;
    });
    EXPECT_EQ(session.wait(), 0);
}

TEST_F(Merge, AWideListOfWordsFindsThemAfterCommandsComeAndGo)
{
    const std::string alpha = definition("alpha");
    // alpha has its own file name so that it alone can be removed later.
    load(alpha, "alpha.cli");
    for (const char* word : {"bravo", "charlie", "delta", "echo", "golf", "hotel", "india"})
        add(word);
    add("apple x");
    g_merge_in = 0;
    load(alpha, "alpha.cli");
    // Back to adding, or "bramble" would be treated as a command to remove.
    g_merge_in = 1;
    add("bramble");

    const pnode_c& root = tree().root;
    const auto b_words = root.successors_with(pnode_c::initial_bit('b'));
    ASSERT_TRUE(b_words.has_value()) << "the index is kept up";
    std::vector<std::string> named;
    for (const uint32_t position : *b_words)
        named.emplace_back(root.next[position]->name.c_str());
    // The index holds positions in root.next. Removing alpha, the first word loaded, can shift the
    // later ones, and stale positions would name other words here.
    EXPECT_THAT(named, testing::ElementsAre("bravo", "bramble"));

    EXPECT_EQ(name_of("alpha"), "");
    for (const char* line : {"apple x", "ap x", "bravo", "bram", "india", "i"})
        EXPECT_NE(name_of(line), "") << line;
    // "br" fits both bravo and bramble, so it is ambiguous, while "bram" above is not.
    expect_refusals({{"applx", CLI_ERROR_TOK_NO_MATCH, 4, ""},
                     {"br", CLI_ERROR_AMBIGUOUS_COMMAND, 1, "% Ambiguous command"}});
}

TEST_F(Merge, ASharedWordIsOpenToTheUsersOfEitherCommand)
{
    add("[no] show secret", "privilege 15");
    add("[no] show clock", R"(keyword show "H" tiebreaker s; privilege 1)");
    add("[no] set");
    privilege = 1;
    // A user of level 1 must get past the shared "show" to reach clock, although secret, defined
    // first, asks for 15.
    EXPECT_EQ(name_of("no show clock"), "[no] show clock");
    EXPECT_EQ(name_of("show secret"), "");
    privilege = 15;
    // "s" also begins "set"; only the tie-breaker given with the clock command settles it on
    // "show".
    EXPECT_EQ(name_of("s clock"), "[no] show clock") << "the tie-breaker came along";
}

TEST_F(Merge, TokensOfOneNameAndTwoTypesAreReportedOnce)
{
    add("a <x> p", R"(integer <x> "Number")");
    testing::internal::CaptureStderr();
    add("a <x> q", R"(string <x> "Name")");
    // This repeats the conflict of the line before, yet one message and an error count of 1 are
    // expected.
    add("a <x> r", R"(string <x> "Name")");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "test1:0 : token with same name '<x>' of different types 48 17 help "
              "\"Number\"/\"Name\" file test1 | test2 syntax \"a <x> p \"/\"a <x> q \"\n");
    EXPECT_EQ(g_tid_missmatch_error, 1);
}

TEST_F(Merge, ARecordKeepsALiveNodeWhenAnotherOfItsNodesWasNotNeeded)
{
    add("no set <v> more", R"(integer <v> "H")");
    add("set <v> | no set <v>", R"(integer <v> "H")");
    ASSERT_TRUE(match("set 1"));
    // Index 0 is "set" and index 1 its value. The second definition uses <v> in two forms, one of
    // which can merge with the path already there, so the data must point back to the node in use
    // and not to one that was dropped.
    const pnode_c* value = context().matched_nodes[1];
    EXPECT_EQ(value->data->node, value);
}

TEST(TokenIds, HoldTheTypeTheComponentAndAGivenOrAssignedNumber)
{
    // Stamps a one-argument command and returns the id of its argument. The component and the
    // counter are set before stamping because both go into the id.
    const auto stamped = [](int component, std::uint32_t given, bool legacy = false) {
        parse_tree_c tree;
        tree.parse_syntax("<n>");
        auto* data = new integer_token_data_c;
        data->tid = given;
        tree.define_token_data("<n>", token_type_t::integer, data);
        tree.root.find_first("<cr>")->command()->args_legacy = legacy;
        cli_set_comp_index(component);
        g_tid_counter = 5;
        clic_stamp_tid(&tree.root);
        return data->tid;
    };
    // The top byte is the type, the next the component, and the low half the number. A given
    // number has bit 15 set, so 7 becomes 0x8007, while an assigned one is the plain counter value
    // 5. Component 300 does not fit in a byte and becomes 0xff. Component 0 and legacy arguments
    // get the bare number.
    EXPECT_EQ(stamped(3, 7), 0x11038007u);
    EXPECT_EQ(stamped(300, 7), 0x11ff8007u);
    EXPECT_EQ(stamped(4, 0), 0x11040005u);
    EXPECT_EQ(stamped(0, 0), 5u);
    EXPECT_EQ(stamped(5, 7, true), 7u);
    // The leading "/exec" is dropped, slashes become underscores, letters are raised, and
    // characters such as "-", "@" and "+" vanish.
    EXPECT_EQ(make_tid_prefix("/exec/configure/ip-vrf@x+"), "CMD_CONFIGURE_IPVRFX");
}

TEST_F(Merge, AnArgumentHasOneIdInAllTheCommandsOfItsComponent)
{
    const char* arguments = R"(integer <a> "H"; integer <b> "H")";
    load(definition("ip <a> <b>", arguments) + definition("no ip <b> <a>", arguments));
    ASSERT_TRUE(match("ip 1 2"));
    // The ids are copied because the next match refills the context. The no form takes the
    // arguments in reverse, so equal ids show that they follow the label and not the position.
    const std::uint32_t a = context().find("<a>")->token_id;
    const std::uint32_t b = context().find("<b>")->token_id;
    EXPECT_NE(a, b);
    EXPECT_EQ(context().find("ip")->token_id, 0u);

    ASSERT_TRUE(match("no ip 2 1"));
    EXPECT_EQ(context().find("<a>")->token_id, a);
    EXPECT_EQ(context().find("<b>")->token_id, b);
}

TEST_F(Merge, NodesAndModesHaveXmlNames)
{
    add("802.1x:a <n/m> <v>", R"(keyword 802.1x:a "H"; integer <n/m> "H";
        integer <v> "H" xml-name value)");
    fixed_string_c name;
    // Characters that a name cannot hold are spelled out, and a leading digit gets a prefix.
    // Arguments lose their brackets and an xml-name replaces the label, but "<cr>" is no argument
    // and keeps its brackets in spelled form.
    for (const auto& [label, element] : {std::pair{"802.1x:a", "__DIGIT__802.1x__COLON__a"},
                                         {"<n/m>", "__XML__PARAM__n__SLASH__m"},
                                         {"<v>", "__XML__PARAM__value"},
                                         {"<cr>", "__LESS__cr__GREATER__"}}) {
        get_xml_elem_name(tree().root.find_first(label), name);
        EXPECT_EQ(name.view(), element);
    }
    mode_name_2_xml_mode_name("/exec", name);
    EXPECT_EQ(name.view(), "_exec");
    // Below "/exec" that first part is dropped and each remaining slash between names becomes
    // "__"; "/exec" alone has nothing left to shorten to and gives "_exec".
    mode_name_2_xml_mode_name("/exec/configure/if", name);
    EXPECT_EQ(name.view(), "configure__if");
}

} // namespace
