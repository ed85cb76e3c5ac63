/*
 * Checks how command aliases are expanded in a typed line and how the list of aliases is
 * completed, shown and deleted. The fixture fills the table before each of its tests, and its
 * helper chains two passes, the second of which takes the first one's result as its input. The
 * list tests start from a table they fill themselves. The table belongs to the process, and its
 * entries are either shared or the terminal's own, chosen by the last argument when one is added.
 */
#include "cli_tirel/aliases/aliases.h"
#include "tests/tirel/support.h"

#include <glib.h>

namespace {

class Aliases : public testing::Test {
protected:
    void SetUp() override
    {
        // The entries differ in what they exercise: swapped arguments, all arguments at once,
        // dollar signs that name no argument, a chain from a to d, and an alias whose text begins
        // with its own name.
        const std::pair<const char*, const char*> aliases[] = {
            {"sh", "show"},   {"cpy", "copy $2 $1"},
            {"s", "show $*"}, {"odd", "$0$x $1$1 $"},
            {"a", "b"},       {"b", "c"},
            {"c", "d"},       {"dir", "dir bootflash:"},
        };
        for (const auto& [name, text] : aliases)
            tirel_cmd_alias_add(name, text, 0);
    }

    // As the client does it.
    static std::string expand(const std::string& line)
    {
        int too_long = 0;
        // The first pass replaces the first word and the second the words behind pipes. The length
        // flag is set through the second call, so the result is looked at only after it.
        const char* result =
            tirel_expand_alias_behind_pipe(tirel_cmd_alias_name(line.c_str(), nullptr), &too_long);
        return too_long ? "too long" : result;
    }
};

TEST_F(Aliases, ExpandTheFirstWordAndThoseBehindPipes)
{
    // Words that no parameter uses are appended: "cpy a b c" fills "copy $2 $1" as "copy b a" and
    // keeps the c. "$*" brings a space of its own, hence the two after show, and stops at ten
    // words, so 11 is lost. An expansion is expanded once more but no further: a becomes b and
    // then c, not d. Quotes and parentheses shield a pipe, while a lone apostrophe does not.
    const std::pair<const char*, const char*> cases[] = {
        {"SH ver", "show ver"},
        {"  sh", "show"},
        {"shut sh", "shut sh"},
        {"cpy a b c", "copy b a c"},
        {"s x y", "show  x y"},
        {"odd x", "$0$x x $"},
        {"s 1 2 3 4 5 6 7 8 9 10 11", "show  1 2 3 4 5 6 7 8 9 10"},
        {"a", "c"},
        {"dir", "dir bootflash:"},
        {"do  sh ver", "do show ver"},
        {"sh run | sh x |a >> sh", "show run | show x |c >> show"},
        {R"(echo "x | sh y" 'x > sh y' (x|sh y) | sh)",
         R"(echo "x | sh y" 'x > sh y' (x|sh y) | show)"},
        {"echo it's | sh", "echo it's | show"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(expand(line), expected);
}

TEST_F(Aliases, ALineWithoutOneIsNotCopied)
{
    const char line[] = "interface ethernet1/1 | grep x";
    int too_long = 0;
    // Both sides are character pointers, so this compares addresses: the caller's own buffer must
    // come back.
    EXPECT_EQ(tirel_cmd_alias_name(line, nullptr), line);
    EXPECT_EQ(tirel_expand_alias_behind_pipe(line, &too_long), line);
    EXPECT_FALSE(g_cli_alias_found);
}

TEST_F(Aliases, AnExpansionThatDoesNotFitIsRefused)
{
    tirel_cmd_alias_add("loop", "x | loop", 0);
    // The longest result is 4097 characters: "show " has 5 and the filler 4092. One more x is too
    // many, and so is a pipe behind the filler, where sh grows to show and the total becomes 4099.
    const std::string fits(4097 - 5, 'x');
    EXPECT_EQ(expand("sh " + fits), "show " + fits);
    EXPECT_EQ(expand("sh x" + fits), "too long");
    EXPECT_EQ(expand(fits + " | sh"), "too long");
    // Each expansion of loop puts another loop behind a pipe, so the length limit is what ends it.
    EXPECT_EQ(expand("echo | loop"), "too long");
    EXPECT_EQ(expand("sh"), "show");
}

TEST_F(Aliases, CompletionListsThoseThatBeginWithTheWord)
{
    GSList* list = nullptr;
    tirel_cmd_alias_name_list("S", &list);
    EXPECT_EQ(list, nullptr);
    EXPECT_STREQ(tirel_cmd_alias_name_list(" s v", &list), "show  v");
    EXPECT_TRUE(g_cli_replace);
    ASSERT_EQ(g_slist_length(list), 2u);
    // In a completion entry the two fields are the other way round from the table: name holds the
    // replacement text and expansion the alias.
    EXPECT_STREQ(static_cast<tirel_cmd_alias_t*>(list->data)->name, "show");
    EXPECT_STREQ(static_cast<tirel_cmd_alias_t*>(list->data)->expansion, "sh");
    tirel_cmd_alias_list_free(list);
}

TEST(AliasList, IsListedSortedWithTheTerminalsOwnFirst)
{
    const temp_root_c root;
    tirel_cmd_alias_add("wr", "write", 0);
    // Names are compared without regard to case, so the shared sh added next takes the place of
    // this one of the terminal's own.
    tirel_cmd_alias_add("SH", "replaced", 1);
    tirel_cmd_alias_add("sh", "show", 0);
    EXPECT_EQ(tirel_cmd_alias_add("empty", "", 0), -1);
    const std::string heading = "CLI alias commands\n==================\n";
    EXPECT_EQ(output_of(tirel_cmd_alias_list_print), heading + "sh  :show\nwr  :write\n");

    tirel_cmd_alias_add("mine", "where", 1);
    // The colons line up two columns behind the longest name: four letters in mine put them after
    // six characters, where sh alone had four. A single alias asked for by name gets one space.
    EXPECT_EQ(output_of([] { tirel_show_alias(test_block_c().get()); }),
              heading + "mine  :where\n------------------\nsh    :show\nwr    :write\n");
    EXPECT_EQ(output_of([] { tirel_show_alias(test_block_c({"WR"}).get()); }), "wr :write\n");

    EXPECT_EQ(tirel_cmd_alias_delete("Wr"), 0);
    EXPECT_EQ(output_of([] { tirel_show_alias(test_block_c({"wr"}).get()); }),
              "CLI alias entry not found.\n");
    // Deletion goes through the shared aliases first, the reverse of the order in which they are
    // shown.
    EXPECT_EQ(output_of(tirel_cmd_alias_list_delete), "deleting alias sh\ndeleting alias mine\n");
    EXPECT_EQ(tirel_cmd_alias_count(), 0);
}

} // namespace
