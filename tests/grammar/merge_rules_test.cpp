/*
 * Checks rules applied to single words and commands when definitions are merged: tie-breakers on
 * shared keywords, marks on words that may end a command, and the filter for a schema. The mark
 * and filter tests build a tree straight from a syntax and bind keyword data themselves. They
 * switch behaviour through globals, which they set back to 0 so that later tests are not affected.
 */
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/pnode_merge.h"
#include "cli_private/grammar/token_id.h"
#include "tests/grammar/fixture.h"

#include <optional>

namespace {

using MergeRules = grammar_test_c;

TEST_F(MergeRules, ASharedKeywordTakesTheTieBreakerOfALaterCommand)
{
    add("show b");
    add("show a", R"(keyword show "H" tiebreaker sh)");
    add("shut c");
    // "show" came first without a tie-breaker and got one from "show a"; 2 is the length of "sh".
    // From then on "sh" means show, so "sh c" fails although "shut c" exists.
    EXPECT_EQ(static_cast<keyword_token_data_c&>(data_of("show")).tiebreaker, 2);
    EXPECT_EQ(name_of("sh b"), "show b");
    EXPECT_EQ(name_of("sh c"), "");
}

/// A tree of keywords, as the definition compiler leaves it before the merge.
void bind_keywords(parse_tree_c& tree)
{
    // Only leaves without data are given a keyword, so data that is already bound is not replaced.
    pnode_ptrs_c leaves;
    tree.get_all_nodes(leaves);
    for (pnode_c* leaf : leaves)
        if (!leaf->data)
            leaf->bind(token_type_t::keyword, new keyword_token_data_c(leaf->name.c_str()));
}

TEST(SchemaMarks, TheWordsThatMayEndACommandAreMarked)
{
    parse_tree_c tree;
    ASSERT_TRUE(tree.parse_syntax("a [b] c [d]"));
    bind_keywords(tree);
    const auto marked = [&] {
        std::string names;
        for (const char* name : {"a", "b", "c", "d"})
            if (tree.root.find_first(name)->data->has_flag(token_flag::terminal))
                names += name;
        return names;
    };
    mark_terminal_nodes(tree.root.next[0]);
    EXPECT_EQ(marked(), "") << "only while the forms of a file's command are merged";

    g_tid_counter = 1;
    // The first call, made without these settings, marked nothing.
    g_merge_yns = 1;
    mark_terminal_nodes(tree.root.next[0]);
    g_merge_yns = 0;
    g_tid_counter = 0;
    // d is optional, so a line may stop at c or at d; a and b must still be followed by c.
    EXPECT_EQ(marked(), "cd");
}

TEST(SchemaMarks, ASchemaLeavesOutInvisibleAndInternalCommands)
{
    parse_tree_c tree;
    const auto filtered = [&](const char* syntax, std::optional<attribute> visibility) {
        EXPECT_TRUE(tree.parse_syntax(syntax));
        bind_keywords(tree);
        if (visibility)
            tree.root.find_first("<cr>")->command()->attributes.set(*visibility);
        return cmd_is_filtered(tree.root.next[0]);
    };
    EXPECT_FALSE(filtered("show internal", attribute::xml_visible)) << "without a schema";

    g_xsd = 1;
    EXPECT_FALSE(filtered("show version", std::nullopt));
    EXPECT_TRUE(filtered("show version", attribute::xml_invisible));
    // The word "internal" is enough to leave a command out, unless its attributes make it visible,
    // as in the next check.
    EXPECT_TRUE(filtered("show internal", std::nullopt));
    EXPECT_FALSE(filtered("show internal", attribute::xml_visible));
    g_xsd = 0;
}

} // namespace
