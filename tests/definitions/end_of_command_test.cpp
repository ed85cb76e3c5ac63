/*
 * Checks what becomes of a command once its definition is complete: its syntax turns into branches
 * of the mode's graph, and attributes, level and scope are derived from its words, keys and mode.
 * Many tests define a few commands and compare the graph as text, in which "$" closes a command
 * and commas part alternatives. The switches for prefixes, schemas and listings are set before the
 * load, since they steer how it treats a command.
 */
#include "cli_private/common/configuration_printers.h"
#include "cli_private/definitions/syntax_text.h"
#include "tests/definitions/fixture.h"

namespace {

using EndOfCommand = definitions_test_c;

TEST_F(EndOfCommand, TopLevelAlternativesBecomeCommandsThatShareWords)
{
    const std::string enters = R"(chmode "/exec/configure/if-vlan"; key go)";
    define("{go a | {no go | stop} | {b | c} d}", enters);
    define("go e");
    define("go a", enters);
    // "go a" is defined twice but appears once, and "go e" joins it below the same "go".
    EXPECT_EQ(graph_of("/exec"), "go (a $,e $),no go $,stop $,{(|(b,c)) d $");
    // Each alternative of the first definition must carry the mode change, the key and can_no,
    // even "stop", which has neither "go" nor "no" in it.
    for (const char* line : {"go a", "no go", "stop", "c d"}) {
        const auto* command = match(line);
        ASSERT_TRUE(command) << line;
        EXPECT_TRUE(command->has(attribute::enters_interface_mode));
        EXPECT_TRUE(command->has(attribute::can_no));
        EXPECT_STREQ(command->keys[0], "go");
    }
}

TEST_F(EndOfCommand, DerivesAttributesFromTheKeys)
{
    const auto attributes = [this](const char* directives, const char* mode) {
        root_of(mode).reset();
        define("a b c d e <f>", directives, mode);
        return match("a b c d e f", mode)->attributes.words[1];
    };
    // The later calls differ from the first in one point each: another mode, <f> left out of the
    // key, or a password for <f>. The bit 0x1000000 must appear only in the first.
    const char* list = "/exec/configure/access-list";
    EXPECT_EQ(attributes(R"(string <f> "H"; key a b c d e <f>)", list), 0x1000000U);
    EXPECT_EQ(attributes(R"(string <f> "H"; key a b c d e <f>)", configure), 0U);
    EXPECT_EQ(attributes(R"(string <f> "H"; key a b c d e)", list), 0U);
    EXPECT_EQ(attributes(R"(password <f> "H"; key a b c d e <f>)", list), 0x402000U);
}

// Whatever its words, a command shows what a role may keep back when its handler is marked.
TEST_F(EndOfCommand, APrintedConfigurationFollowsTheHandler)
{
    cli_note_configuration_printer("dump");
    define("dump keys");
    define("list keys");
    EXPECT_TRUE(match("dump keys")->prints_configuration);
    EXPECT_FALSE(match("list keys")->prints_configuration);

    // A shell that builds its own tree knows those of the server without it.
    load_shipped("server.cli");
    EXPECT_TRUE(match("show running-config")->prints_configuration);
    EXPECT_TRUE(match("show startup-config")->prints_configuration);
}

TEST_F(EndOfCommand, PrivilegeAndScopeFollowTheModeAndTheWords)
{
    define("show x");
    define("clear x");
    define("run", "session-aware; attribute session-aware; config-profile-aware");
    define("mtu", "", "/exec/configure/if-common");

    EXPECT_EQ(match("show x")->scope, 0xc022U);
    EXPECT_TRUE(match("show x")->has(attribute::can_filter));
    // In the exec mode these directives change neither scope nor attributes, whereas in
    // configuration session-aware adds to both.
    EXPECT_EQ(match("run")->scope, 0xc012U);
    EXPECT_EQ(match("run")->attributes, attribute_set_t{});
    EXPECT_EQ(match("mtu", "/exec/configure/if-loopback")->scope, 0x12c012U);
    privilege = 10;
    EXPECT_THAT(help(""), ElementsAre("run", "show"));
    privilege = 9;
    EXPECT_THAT(help(""), IsEmpty());
}

TEST_F(EndOfCommand, OtherDeviceContextsGetOnlyLocalCommands)
{
    setenv("SYSMGR_KVU_ID", "2", 1);
    define("everywhere");
    define("first-only", "scope global");
    EXPECT_EQ(graph_of("/exec"), "everywhere $");
}

TEST_F(EndOfCommand, PrefixWordsGoInFrontButBehindNo)
{
    g_prepend_quon = 1;
    define("a | no a");
    define("[no] b");
    define("exit");
    define("[no] interface");
    EXPECT_EQ(graph_of("/exec"), "quon a $,no quon a $,[(no) (quon b $,interface $),exit $");
    EXPECT_EQ(name_of("no qu b"), "b");

    // Switched off so that the second prefix is seen alone. The command has two modes and must get
    // the word once in each.
    g_prepend_quon = 0;
    g_prepend_tirel = 1;
    testing::internal::CaptureStderr();
    load(R"(command "c"; mode "/global" "/output"; syntax c; keyword c "H"; end)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(graph_of("/global"), "tirel c $");
    EXPECT_EQ(graph_of("/output"), "tirel c $");
}

TEST_F(EndOfCommand, ASchemaHasBothFormsAndNoHiddenTokens)
{
    g_xsd = 1;
    // A hidden word takes with it only what cannot do without it: itself if optional, its branch
    // if there are others, and the whole command if it is required, as in "a h b".
    const std::pair<const char*, const char*> cases[] = {
        {"[no] a {b} [h]", "a b $,no a b $"},
        {"a {b | h c} d", "a {(|(b)) d $"},
        {"a [h]+ b", "a b $"},
        {"a {b | [h] c} d", "a {(|(b,c)) d $"},
        {"a {b | {h}+ c} d", "a {(|(b)) d $"},
        {"a h b", ""},
        {"[no] h", ""},
    };
    for (const auto& [syntax, graph] : cases) {
        root_of("/exec").reset();
        define(syntax, "hidden h");
        EXPECT_EQ(graph_of("/exec"), graph) << syntax;
    }

    g_xsd_dont_rem_hidden = 1;
    define("a h [__readonly__ b]", "hidden h");
    EXPECT_EQ(graph_of("/exec"), "a h [(__readonly__ b) $");
}

TEST_F(EndOfCommand, ASchemaDropsAnOptionalNoThatItDidNotRewrite)
{
    g_xsd = 1;
    // With SYNTAX in capitals the line is not rewritten, so "[no]" arrives as an optional word and
    // is dropped, and no separate "no a" form appears as it does in the test above.
    load(R"(command "c"; mode "/exec"; SYNTAX "[no] a [b]";
        keyword no "H"; keyword a "H"; keyword b "H"; end)");
    EXPECT_EQ(graph_of("/exec"), "a [(b) $");
    EXPECT_TRUE(root_of("/exec").next[0]->data->has_flag(token_flag::terminal));
}

TEST(SchemaSyntax, KeepsOnlyTheBracesThatMatter)
{
    const char* negatable = R"(syntax "[ no ] a")";
    // Needs g_xsd to be 0 at the start; the text then comes back unchanged.
    EXPECT_EQ(massage_syntax_for_xsd(negatable), negatable);
    g_xsd = 1;
    EXPECT_EQ(massage_syntax_for_xsd(negatable), R"(syntax  "       a" | no  "       a")");
    // Braces stay around alternatives, before a "+" and inside the __readonly__ part; the pair
    // around a plain sequence goes.
    EXPECT_EQ(massage_syntax_for_xsd("syntax\t{{a|b} c} {d} + [__readonly__ {e}]"),
              "syntax  {a|b} c  {d} + [__readonly__ {e}]");
    EXPECT_EQ(massage_syntax_for_xsd(R"(syntax "{a|b}")"), R"(syntax " a|b ")");
    // The first and the last brace are not a pair here, so they must not be removed as one.
    EXPECT_EQ(massage_syntax_for_xsd("syntax {a|b} {c|d}"), "syntax {a|b} {c|d}");
}

TEST_F(EndOfCommand, ListsCommandsInsteadOfCompilingThem)
{
    g_xmlify_list = 1;
    const std::string text = definition("[no] go {a|b [c]} d [__readonly__ [e]]");
    EXPECT_EQ(output_of([&] { load(text, "one.cli"); }), "#cmd go (file one)\n"
                                                         "#mode /exec\n"
                                                         "[no] go \n"
                                                         "  { a \n"
                                                         "  | b \n"
                                                         "      [ c ] } \n"
                                                         "    d \n"
                                                         "      [ ] \n");
    g_xmlify_publish = 1;
    EXPECT_EQ(output_of([&] { load(text, "two.cli"); }),
              "two:/exec:go:[no] go { a   | b [ c ] } d [ ] \n");
    // The graph is still empty after two loads, which shows that they only printed.
    EXPECT_EQ(graph_of("/exec"), "");
}

} // namespace
