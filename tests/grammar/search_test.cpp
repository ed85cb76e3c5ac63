/*
 * Checks how a typed line is matched against a tree of command syntaxes. A test adds commands,
 * each a syntax with definitions for its arguments, then matches lines through the fixture, which
 * leaves the result, caret, arguments and message in a shared context. Helpers such as words(),
 * caret() and error() read that context, so they speak of the latest match. Other tests ask for
 * help, change privileges, or look at the step counter and the reach lists to see that a search
 * stays cheap.
 */
#include "cli_private/common/switches.h"
#include "cli_private/grammar/command_search.h"
#include "cli_tparser/session/clic.h"
#include "platform/aaa/static_role.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/grammar/fixture.h"

namespace {

constexpr int no_match = CLI_ERROR_TOK_NO_MATCH;
constexpr int ambiguous = CLI_ERROR_AMBIGUOUS_COMMAND;
constexpr int incomplete = CLI_ERROR_INCOMPLETE_COMMAND;

class Search : public grammar_test_c {
protected:
    void add_show_commands()
    {
        add("show version");
        add("show vlan <id>", R"(integer <id> "H" 1 99 cid 4 flags 16)");
    }
};

TEST_F(Search, FindsAbbreviatedCommandsAndSaysWhereOthersFail)
{
    add_show_commands();
    EXPECT_EQ(name_of("  SH ver "), "show version");
    ASSERT_EQ(name_of("sh vl 7"), "show vlan <id>");
    EXPECT_EQ(words(), "show vlan <id>");
    const tlv_c& id = *context()[2];
    EXPECT_TRUE(id.to_string() == "7" && id.command_id == 4 && id.flags == 16);
    EXPECT_EQ(id.node, context().matched_nodes[2]);
    EXPECT_EQ(context().highest_privilege, 10);
    EXPECT_TRUE(context().command_attributes.has(attribute::can_filter));
    EXPECT_EQ(context().current_step, nullptr);

    // Each row is a line, its result, the caret's offset and the message. The caret moves with the
    // letters that agree: zzz agrees with nothing and leaves it at 5, where the word starts, while
    // verzzz shares three letters with version and gives 5 + 3 = 8.
    expect_refusals({
        {"show v", ambiguous, 6, "% Ambiguous command"},
        {"show", incomplete, 4, "% Incomplete command"},
        {"show zzz", no_match, 5, "% Invalid command"},
        {"show verzzz", no_match, 8, ""},
        {"show version x", no_match, 13, ""},
    });
    EXPECT_FALSE(match("show vlan 100"));
    EXPECT_EQ(context().result, no_match);
    EXPECT_THAT(error(), testing::HasSubstr("range"));
}

TEST_F(Search, AcceptsExactlyTheFormsOfASyntax)
{
    add("a [b] {c|d}+");
    add("x [y] z | no x [y] z");
    // A round of this group can take p, q or nothing at all, so the bare "r s" has to match, and
    // an empty round must not keep the repeat going for ever.
    add("r {[p] | q}+ s");
    for (const char* line : {"a c", "a b d", "a b c d c c", "x z", "x y z", "no x z", "no x y z",
                             "r s", "r q p p q s"}) {
        EXPECT_TRUE(match(line)) << line;
        EXPECT_EQ(words(), line);
    }
    for (const char* line :
         {"a", "a b", "a b b c", "a c b", "x", "x y", "x z z", "no x y", "no z", "y z", "r p"})
        EXPECT_FALSE(match(line)) << line;
}

TEST_F(Search, TheCandidateThatFitsAWordBestGoesOn)
{
    add("go <s>", R"(string <s> "H")");
    add("go <n>", R"(integer <n> "H")");
    for (const char* syntax : {"go ip", "go ipv6", "go far"})
        add(syntax);
    // A whole keyword beats a longer one that it begins (ip over ipv6), a keyword beats free text
    // (f is far), and an integer beats a string (5 is <n>). fast begins no keyword, so the string
    // takes it. i begins both ip and ipv6, and that tie is refused, not handed to <s>.
    for (const auto& [line, command] : {std::pair{"go ip", "go ip"},
                                        {"go ipv", "go ipv6"},
                                        {"go f", "go far"},
                                        {"go 5", "go <n>"},
                                        {"go fast", "go <s>"},
                                        {"go i", ""}})
        EXPECT_EQ(name_of(line), command) << line;
}

TEST_F(Search, ATieBreakerBeatsOtherKeywordsButNotArguments)
{
    add("show a", R"(keyword show "H" tiebreaker sh)");
    add("shut b");
    add("<name> c", R"(string <name> "H")");
    // sh begins both show and shut, and the tiebreaker settles it for show. That drops shut for
    // good, so "sh b" finds nothing although b would fit there; the string <name> stays in the
    // race and wins once c follows.
    EXPECT_EQ(name_of("sh a"), "show a");
    EXPECT_EQ(name_of("sh b"), "");
    EXPECT_EQ(name_of("sh c"), "<name> c");
    expect_refusals({{"s a", ambiguous, 1, "% Ambiguous command"}});
}

TEST_F(Search, AnAmbiguousEnumerationIsNotTakenForFreeText)
{
    add("speed <e>", R"(enum <e> "H" fast 1 full 2)");
    add("speed <s>", R"(string <s> "H")");
    EXPECT_EQ(name_of("speed fa"), "speed <e>");
    EXPECT_EQ(name_of("speed slow"), "speed <s>");
    // f begins fast and full. The string would accept it, but a tie inside the enumeration is
    // reported instead; slow, which begins no value, is free text.
    expect_refusals({{"speed f", ambiguous, 7, "% Ambiguous command"}});
}

TEST_F(Search, PathsAtDifferentPlacesAreComparedByTheirOwnWords)
{
    add("go <a> <x> p", R"(string <a> "H" separator-pattern ","; string <x> "H" dynamic can-miss)");
    add("go <b> <y> q", R"(string <b> "H"; string <y> "H" dynamic can-miss)");
    EXPECT_EQ(name_of("go one, two p"), "go <a> <x> p");
    // The longer word is too long for a token's own buffer.
    for (const std::string& word : {std::string("three"), std::string(100, 'w')}) {
        EXPECT_EQ(name_of(("go one two, " + word + " p").c_str()), "");
        EXPECT_EQ(context().result, ambiguous);
    }
}

TEST_F(Search, RivalCommandsAreAmbiguousUnlessOnlyVerified)
{
    add("n <a>", R"(integer <a> "H")");
    add("n <b>", R"(integer <b> "H"; verify-mode "/exec")");
    add("n <c>", R"(integer <c> "H")");
    add("m <a>", R"(integer <a> "H")");
    add("m <u>", R"(uinteger <u> "H")");
    // <a> and <c> are both plain integers and tie; <b> has a verify mode and wins the same line
    // once the switch below is on.
    expect_refusals({{"n 1", ambiguous, 3, "% Ambiguous command"}});
    EXPECT_EQ(name_of("m 1"), "m <a>") << "the type of higher rank";
    g_cli_verify_mode = 1;
    EXPECT_EQ(name_of("n 1"), "n <b>");
}

TEST_F(Search, HiddenCommandsMatchInFullAndKeepQuiet)
{
    add("test vendor <n>", R"(integer <n> "H" 1 9; hidden vendor)");
    add("test value <n>", R"(integer <n> "H" 1 9)");
    add("test value <m>", R"(integer <m> "H" 1 9; hidden <m>)");
    add("test val ok");
    // A hidden keyword needs its full spelling, so ven finds nothing. A hidden argument gives way
    // to a visible one, so "value 1" goes to <n> without a tie with <m>.
    EXPECT_EQ(name_of("test vendor 1"), "test vendor <n>");
    EXPECT_EQ(name_of("test ven 1"), "");
    EXPECT_EQ(name_of("test value 1"), "test value <n>");
    EXPECT_FALSE(match("test vendor 10"));
    EXPECT_EQ(error(), "");

    // The hidden keyword is tried last; that must not silence the errors of the visible ones.
    expect_refusals({
        {"test va", ambiguous, 6, "% Ambiguous command"},
        {"test val zzz", no_match, 9, "% Invalid command"},
    });
}

TEST_F(Search, RepeatLimitsCountArgumentsAndEnumerationValues)
{
    add("n <n>+", R"(integer <n> "H"; count 2 <n>)");
    add("e <e>+", R"(enum <e> "H" red 1 green 2 blue 3; count 2 <e>)");
    // The count caps the values at two. An integer may be repeated within it, but an enumeration
    // value is used up once given: "red red" fails with room for one more, and the help after red
    // leaves red out.
    EXPECT_TRUE(match("n 1 1"));
    EXPECT_FALSE(match("n 1 2 3"));
    EXPECT_TRUE(match("e red green"));
    EXPECT_FALSE(match("e red red"));
    EXPECT_FALSE(match("e red green blue"));
    EXPECT_THAT(help("n 1 2 "), testing::ElementsAre(" <CR>"));
    EXPECT_THAT(help("e red "), testing::ElementsAre(" <CR>", "blue", "green"));
}

TEST_F(Search, ACommandEndsAtAPipeOrASemicolon)
{
    add_show_commands();
    add("reload");
    ASSERT_TRUE(match("show version ; reload"));
    EXPECT_EQ(context().result, CLI_SEMICOLON_COMMAND);
    // What follows the semicolon is kept as it stands, blanks included, which is why the two lines
    // differ in their first character.
    EXPECT_STREQ(g_next_command, " reload");
    ASSERT_TRUE(match("reload ;show version"));
    EXPECT_STREQ(g_next_command, "show version");

    const auto before_pipe = [&](const char* line) {
        // The tree is searched directly here, without match(), so the context has to be given the
        // line first. The third argument ends the command at the blank before the pipe, offset 12
        // for "show version".
        context().reset(line);
        return tree().get_command(context(), line, std::strstr(line, " |"));
    };
    EXPECT_TRUE(before_pipe("show version | grep a"));
    EXPECT_EQ(context().result, CLI_FILTER_COMMAND);
    EXPECT_FALSE(before_pipe("reload | grep a"));
}

TEST_F(Search, TheRoleCheckCannotBeDodgedWithASemicolon)
{
    add("takeover", "redundancy standby-only");
    clic_g.init_base((cli_host_path(CLI_PROGRAM_DIR) + '/').c_str());
    clic_g.init_ui();
    g_cli_role_security_mode = 1;
    for (const int state : {SUP_STATE_ACTIVE, SUP_STATE_STANDBY}) {
        g_cli_sup_state = state;
        // x is no command. The semicolon ends the command before it, whose role check must come
        // out as it does without one.
        for (const char* line : {"takeover", "takeover ; x"})
            EXPECT_EQ(match(line) != nullptr, state == SUP_STATE_STANDBY) << line;
        EXPECT_EQ(help("take").size(), state == SUP_STATE_STANDBY);
    }
}

TEST_F(Search, TheSeparatorOfQualifiedCommandsIsRefusedAnywhere)
{
    add("note <text>", R"(remainder <text> "H")");
    // The carets are the offsets of the character itself, also inside quotes. A letter that is a
    // hex digit must not follow \x19 in these literals, as the escape would swallow it.
    expect_refusals({
        {"\x19note", no_match, 0, "Invalid char (\x19)"},
        {"note a\x19z", no_match, 6, "Invalid char (\x19)"},
        {"note \"a \x19\"", no_match, 8, "Invalid char (\x19)"},
    });
    EXPECT_TRUE(history_has("api: Invalid fq"));
}

TEST_F(Search, ALineCanBeContinued)
{
    add_show_commands();
    ASSERT_TRUE(match("show \\\n vlan 5"));
    EXPECT_EQ(words(), "show \\\n vlan <id>");
    // A null command is no failure here: the result says that the line waits for more.
    EXPECT_FALSE(match("show vlan \\\n"));
    EXPECT_EQ(context().result, CLI_OK_COMMAND_CONTINUE);
}

TEST_F(Search, TheRestOfALineWaitsForItsContinuationAndJoinsIt)
{
    add("note <text>", R"(remainder <text> "H" pattern "[a-z ]*" length 8)");
    for (const char* line : {"note a \\\n", "note a \\\n  b\\\n \t"}) {
        EXPECT_FALSE(match(line)) << line;
        EXPECT_EQ(context().result, CLI_OK_COMMAND_CONTINUE) << line;
    }
    // The breaks and the blanks that open the next line go, while the blank before the first
    // backslash stays: "a ", "b" and "c" join to "a bc".
    ASSERT_TRUE(match("note a \\\n  b\\\nc"));
    EXPECT_EQ(context().back()->to_string(), "a bc");
    // The length and the pattern hold for the joined text.
    for (const char* line : {"note a b c \\\n d e", "note a \\\n 9"}) {
        // "a b c" fits in 8, but the joined "a b c d e" has 9 characters; in the other line the
        // digit falls outside the pattern. Both are final refusals, so neither may ask for a
        // continuation.
        EXPECT_FALSE(match(line)) << line;
        EXPECT_NE(context().result, CLI_OK_COMMAND_CONTINUE) << line;
    }
}

TEST_F(Search, LongLinesOutgrowThePoolOfSteps)
{
    add("list {<n> | alpha | also}+", R"(integer <n> "H")");
    std::string line = "list";
    for (int i = 0; i < 400; ++i)
        line += " " + std::to_string(i);
    ASSERT_TRUE(match(line));
    EXPECT_GT(pnode_ref_c::m_count, parse_context_c::m_pnode_ref_scratch_buf_size);
    EXPECT_EQ(context().count(), 401u);
    EXPECT_EQ(context().back()->to_string(), "399");

    EXPECT_FALSE(match(line + " al 1"));
    EXPECT_EQ(context().result, ambiguous);
    // al begins alpha and also. After the end of the old line come the blank, a and l, so + 2 is
    // just past the first letter.
    EXPECT_EQ(caret(), line.size() + 2);
    EXPECT_TRUE(match("list alp"));
    EXPECT_LT(pnode_ref_c::m_count, 10);
}

TEST_F(Search, AContextUsedLineAfterLineHoldsOnlyTheLastLinesArguments)
{
    add_show_commands();
    add("go <s> <t>", R"(string <s> "H"; string <t> "H")");
    const std::string long_word(200, 'w');
    // A long value first, then a short one, then a long one in the other place, then keywords
    // alone: a buffer or an entry left from the line before would show in the comparison.
    const std::string lines[] = {"go " + long_word + " b", "sh vl 7", "go a " + long_word,
                                 "show version"};
    parse_context_c reused(&server);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        reused.reset(line.c_str());
        ASSERT_TRUE(modes.get_command(reused, mode_path::exec, line.c_str()));
        ASSERT_TRUE(match(line));
        ASSERT_EQ(reused.count(), context().count());
        for (uint32_t i = 0; i < reused.count(); ++i) {
            const tlv_c& tlv = *reused[i];
            const tlv_c& fresh = *context()[i];
            EXPECT_TRUE(tlv == fresh && tlv.spelling() == std::string_view(fresh.spelling()));
            EXPECT_EQ(tlv.token_id, fresh.token_id);
            EXPECT_EQ(tlv.command_id, fresh.command_id);
            EXPECT_EQ(tlv.flags, fresh.flags);
            EXPECT_EQ(tlv.node, fresh.node);
        }
    }
}

TEST_F(Search, RunsOfOptionalGroupsDoNotMultiply)
{
    constexpr int groups = 60;
    std::string syntax = "opt";
    // Each group can be passed over through either branch, so trying the ways one by one would
    // take 2 to the 60th. The limit of 600 steps allows ten a group. The final x keeps a3x from
    // beginning a30x.
    for (int i = 0; i < groups; ++i)
        syntax += text_format(" {[a%dx] | [b%dx]}", i, i);
    add(syntax);
    ASSERT_TRUE(match("opt a3x b59x"));
    EXPECT_LT(pnode_ref_c::m_count, 10 * groups);
    EXPECT_FALSE(match("opt b59x a3x"));
}

TEST_F(Search, KeywordsOfOtherInitialsCostNoStep)
{
    for (char letter = 'a'; letter <= 'z'; ++letter)
        add(text_format("{%cone | %ctwo} x", letter, letter));
    add("old", R"(keyword old "H" xml-name renamed)");
    ASSERT_TRUE(match("Mtwo x"));
    EXPECT_EQ(pnode_ref_c::m_count, 4) << "the root, mtwo, x and the end: mone cannot take it";
    EXPECT_EQ(name_of("renamed"), "old");
}

TEST_F(Search, KeywordsThatCannotTakeTheWordStillMoveTheCaret)
{
    add("alphabet x");
    add("alpine y");
    add("alpaca z", "hidden alpaca");
    // alp is shared with alphabet and alpine, giving 3; alphx agrees one letter further. In
    // "alphabet xy" the x at offset 9 agrees, so the caret is 10.
    expect_refusals({
        {"alpx", no_match, 3, ""},
        {"ALPX", no_match, 3, ""},
        {"alphx", no_match, 4, ""},
        {"alpacx", no_match, 3, ""}, // the hidden keyword agrees further, and keeps quiet
        {"alphabet xy", no_match, 10, ""},
    });
    EXPECT_FALSE(match("alphx"));
    EXPECT_EQ(pnode_ref_c::m_count, 1) << "the root";

    // The keywords do not silence the value's message, which lies short of their caret.
    add("<n> q", R"(integer <n> "H" 1 9)");
    expect_refusals({{"alpx", no_match, 3, "% Invalid number"}});
}

TEST_F(Search, ReachListsFindWhatTheGraphItselfGives)
{
    for (const char* syntax :
         {"[no] a [b] {c | d}+", "[no] a [b] [e f] g", "x [y] z | no x [y] z", "r {[p] | q}+ s",
          "m {n | o {p | q} | [r s]} [t] u", "alpha beta", "alpine [beta] {gamma | delta}"})
        add(syntax);
    for (char letter = 'a'; letter <= 'l'; ++letter)
        add(text_format("wide %cone [%ctwo] end", letter, letter));
    add("k <n> [<s>] +", R"(integer <n> "H" 1 9; string <s> "H")");

    const std::vector<std::string> lines = {
        "",
        "a",
        "no a c",
        "a b d c",
        "a b e f g",
        "a e",
        "no a b g",
        "x z",
        "no x y z",
        "r q p s",
        "r s",
        "m n u",
        "m o q t u",
        "m r s u",
        "m r u",
        "alp",
        "alph b",
        "alpi g",
        "alpine beta d",
        "w",
        "wide c",
        "wide gone g",
        "wide gone gtwo end",
        "wide gone htwo end",
        "k 3 s1 4 5",
        "k 3 +",
        "zzz",
        "a b c d z",
    };
    const auto outcomes = [&] {
        std::vector<std::string> seen;
        for (const std::string& line : lines) {
            // Matched in a statement of its own, because words(), caret() and error() read what it
            // leaves and the operands of + have no fixed order.
            const std::string found = name_of(line);
            seen.push_back(line + " -> " + found + ": " + words() +
                           text_format(" %d %zu ", context().result, caret()) + error());
            for (const std::string& prefix : {line, line + " "}) {
                std::string candidates;
                for (const std::string& candidate : help(prefix))
                    candidates += candidate + ' ';
                seen.push_back(prefix + "? " + candidates);
            }
        }
        return seen;
    };
    // If the lists were missing here, the comparison below would hold the plain search against
    // itself.
    ASSERT_NE(tree().root.reach(), nullptr);
    const std::vector<std::string> with_lists = outcomes();
    tree().root.forget_reach();
    ASSERT_EQ(tree().root.reach(), nullptr);
    EXPECT_EQ(with_lists, outcomes());

    // A merge forgets the lists, which would no longer tell what the graph gives.
    tree().root.prepare_reach();
    parse_tree_c nothing;
    tree().merge(nothing);
    EXPECT_EQ(tree().root.reach(), nullptr);
    add("a h");
    EXPECT_NE(tree().root.reach(), nullptr);
    EXPECT_EQ(name_of("a h"), "a h");
}

TEST_F(Search, AnEmptiedTreeKeepsNoReachList)
{
    add("alpha [beta] gamma");
    add("delta");
    ASSERT_NE(tree().root.reach(), nullptr);
    tree().root.reset();
    // Its entries would name the leaves that are gone.
    EXPECT_EQ(tree().root.reach(), nullptr);
    EXPECT_EQ(name_of("alpha gamma"), "");
    add("alpha delta");
    EXPECT_EQ(name_of("al d"), "alpha delta");
}

TEST_F(Search, ARunOfOptionalPartsKeepsItsReachListsShort)
{
    constexpr int parts = 200;
    std::string syntax = "opt";
    for (int i = 0; i < parts; ++i)
        syntax += text_format(" [w%d]", i);
    add(syntax);
    // The lambda is handed to itself, since it has no name to call inside its own body. It keeps
    // no record of nodes seen, so it relies on sub and next forming a tree; a node reached twice
    // would count twice.
    const auto entries_below = [](const pnode_c& node, const auto& below) -> std::size_t {
        std::size_t entries = node.reach() ? node.reach()->entries().size() : 0;
        for (const pnode_ptrs_c* list : {&node.sub, &node.next})
            for (const pnode_c* next : *list)
                entries += below(*next, below);
        return entries;
    };
    // Every part reaches all that follow it: lists of them all would hold some 20,000 entries.
    EXPECT_LT(entries_below(tree().root, entries_below), 10u * parts);
    ASSERT_TRUE(match("opt w3 w150 w199"));
    EXPECT_FALSE(match("opt w150 w3"));
}

TEST_F(Search, APrivilegeChangeTouchesOnlyThePathThatWasMeant)
{
    add("ipv6 route");
    add("ipv6 nd");
    add("ip route");
    add("ip <e> domain", R"(enum <e> "H" on 1)");
    const auto levels = [&] {
        return std::vector<int>{data_of("ipv6").privilege, data_of("ip").privilege,
                                data_of("<e>").privilege, data_of("domain").privilege};
    };
    const auto change = [&](const char* text, int level) {
        parse_context_c ctx;
        return tree().set_command_privilege(ctx, text, level) ? ctx.count() : 0;
    };

    EXPECT_EQ(change("ip on nonsense", 3), 0u);
    EXPECT_THAT(levels(), testing::ElementsAre(10, 10, 10, 10));
    // i begins ip and ipv6, but only ip has a next word that takes on, so ipv6 keeps 10. domain
    // keeps it too, as the text stops before it.
    EXPECT_EQ(change("i on", 3), 2u);
    EXPECT_THAT(levels(), testing::ElementsAre(10, 3, 3, 10));
    EXPECT_EQ(change("ip route", 5), 2u);
    EXPECT_THAT(levels(), testing::ElementsAre(10, 5, 3, 10));
    // The path is found, two words long, but no level changes; the restore after it brings both
    // words back to 10.
    EXPECT_EQ(change("ip on", privilege_keep), 2u);
    EXPECT_THAT(levels(), testing::ElementsAre(10, 5, 3, 10));
    EXPECT_EQ(change("ip on", privilege_restore), 2u);
    EXPECT_THAT(levels(), testing::ElementsAre(10, 10, 10, 10));
}

} // namespace
