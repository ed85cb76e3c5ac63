/*
 * Checks what is offered for a partly typed line: the candidates from help(), the command list
 * printed by force_auto_complete, and the deep help written to stdout. Each test loads a few small
 * commands and then asks about unfinished lines. The user's privilege and g_deep_help change the
 * answer for an unchanged grammar.
 */
#include "cli_private/common/scoped_value.h"
#include "cli_private/grammar/help_entries.h"
#include "platform/system/control_c.h"
#include "tests/grammar/fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Help : public grammar_test_c {
protected:
    std::string listing(const char* line)
    {
        return printed_by([&] {
            parse_context_c ctx;
            help_label_ptrs_c first_words;
            tree().force_auto_complete(ctx, first_words, stdout, line, line + std::strlen(line));
        });
    }
};

TEST_F(Help, OffersTheWordBeingTypedOrWhatFollowsIt)
{
    add("show version");
    add("show vlan <id>", R"(integer <id> "H" 1 99)");
    add("show vendor", "hidden vendor");
    add("show vault", "privilege 15");
    add("note <text>", R"(remainder <text> "H")");
    // At level 10 "vault", which needs 15, is left out of "sh v" until the level is raised below.
    // The hidden "vendor" stays out at both levels.
    privilege = 10;

    EXPECT_THAT(help(""), ElementsAre("note", "show"));
    // Without a trailing space the last word is still being typed, so "show" offers itself; a
    // space after it asks for what may follow.
    EXPECT_THAT(help("show"), ElementsAre("show"));
    EXPECT_THAT(help("sh v"), ElementsAre("version", "vlan"));
    EXPECT_THAT(help("sh vl "), ElementsAre("<1-99>"));
    EXPECT_THAT(help("sh vl 5 "), testing::IsSupersetOf({" <CR>", "|"}));
    EXPECT_THAT(help("note a b"), ElementsAre(" <CR>", "LINE"));
    EXPECT_THAT(help("show vendor "), IsEmpty());
    // "v" fits both version and vlan, so nothing can follow it, whereas "vl" in the lines above is
    // unique.
    EXPECT_THAT(help("show v "), IsEmpty());
    privilege = 15;
    EXPECT_THAT(help("sh v"), ElementsAre("vault", "version", "vlan"));
}

TEST_F(Help, ANegatedCommandEndsAtItsNoTerminalArgument)
{
    add("[no] route <n> [tag]", R"(integer <n> "H" no-terminal)");
    EXPECT_THAT(help("route 1 "), ElementsAre(" <CR>", "tag"));
    // The no form ends at <n> because of no-terminal, so the optional tag is offered only without
    // "no".
    EXPECT_THAT(help("no route 1 "), ElementsAre(" <CR>"));
}

TEST_F(Help, ReachesEverySegmentOfAPipeline)
{
    add("show version");
    load(R"(command "count"; mode "/output"; syntax "'|' count"; keyword "|" "H";
        keyword count "H"; attribute can-filter; end;)");
    EXPECT_THAT(help("show version | c"), ElementsAre("count"));
    // One definition in "/output" serves every segment, so a filter can follow itself.
    EXPECT_THAT(help("show version | count | count | c"), ElementsAre("count"));
}

TEST_F(Help, TheCommandListEndsAndHoldsOnlyRealCommands)
{
    add("set {a | b}+");
    add("set name [<name>]", R"(string <name> "H")");
    add("set note <text>", R"(remainder <text> "H")");
    // The "+" would allow endless repetition; the list stops once each choice has been used: a, a
    // b, b, b a.
    EXPECT_EQ(listing("set "), "set a \nset a b \nset b \nset b a \nset name \nset note LINE \n");
    EXPECT_THAT(listing("set name "), testing::Not(testing::HasSubstr("<CR>")));
}

TEST_F(Help, DeepHelpPrintsEveryFormOrEverySyntax)
{
    load("component demo;" + definition("a {<i> | <u> | <z>}", R"(integer <i> "H" 1 10;
             uinteger <u> "H" 0 4294967295; integer <z> "H" 0 5)") +
         definition("a b <e>+", R"(enum <e> "H" on 1 off 0; hidden b)"));
    const auto deep_help = [&] { return printed_by([&] { help("a"); }); };

    const scoped_value_c deep(g_deep_help, 1);
    // The expected text shows the bounds of <i> and <u> but none for <z>, and it includes b
    // although b is hidden.
    EXPECT_EQ(deep_help(), "?\ncmd: a <int:1-10> <cr>\ncmd: a <uint:0-4294967295> <cr>\n"
                           "cmd: a <int> <cr>\ncmd: a b <on|off> <cr>\n");
    EXPECT_EQ(labels.count(), 1u);
    cmd_control_c_raise();
    EXPECT_EQ(deep_help(), "");
    // The interrupt stays raised until cleared, and the deep help below would print nothing.
    cmd_control_c_clear();

    g_deep_help = deep_help_by_syntax;
    EXPECT_EQ(deep_help(), "demo: a {<i> | <u> | <z>} \ndemo: a b <e>+ \n?\n");
}

} // namespace
