/*
 * Checks how the text of a syntax becomes a graph of nodes, how definitions are bound to the
 * leaves of that graph by label, and when the result counts as a whole command. graph_below()
 * writes a graph as text, with $ for its end, and printed_by() catches the messages. Definitions
 * come after the parse, since they need leaves to bind to.
 */
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/pnode_merge.h"
#include "tests/grammar/fixture.h"

namespace {

struct case_t {
    const char* syntax;
    const char* outcome;
};

// Null means that no leaf took the definition. The tree has charge of the data only after a
// successful bind, so a refused one is deleted here.
integer_token_data_c* bind_integer(parse_tree_c& tree, const char* label)
{
    auto* data = new integer_token_data_c;
    if (tree.define_token_data(label, token_type_t::integer, data))
        return data;
    delete data;
    return nullptr;
}

TEST(Syntax, SequencesBindTighterThanAlternatives)
{
    parse_tree_c tree;
    for (const auto& [syntax, graph] : {
             case_t{"show version", "show version $"},
             {"a [b] {c|d}+", "a [b] {or(c|d)} + $"},
             {"a | b c | d", "or(a|b c|d) $"},
             {"a | b [c] d", "or(a|b [c] d) $"},
             {"a | {b | c} d + | e", "or(a|{or(b|c)} d +|e) $"},
             {"[[a] b | c] <x y> 'p q' @ 12", "[or([a] b|c)] <x y> p q @ 12 $"},
         }) {
        // One tree serves the whole table: a new parse replaces the graph of the one before.
        ASSERT_TRUE(tree.parse_syntax(syntax)) << syntax;
        EXPECT_EQ(graph_below(tree.root), graph);
    }
}

TEST_F(grammar_test_c, AMalformedSyntaxGivesItsMessageAndLeavesNoNodes)
{
    parse_tree_c scratch;
    scratch.node_memory = &modes;
    // Taken before the first parse: in "x {a" the x is read before the fault shows, and a refusal
    // has to give back whatever was built by then.
    const size_t used = cli_get_used_memory();
    for (const auto& [syntax, message] : {
             case_t{"x [a", "Unbalanced '['\n"},
             {"x {a", "Unbalanced '{'\n"},
             {"[", "Unbalanced '['\n"},
             {"x a]", "Unmatched ']'"},
             {"[a}", "Unmatched '}'"},
             {"a <b", "Error from lex.get_next(), Mismatched angled brackets\n"},
             {"[ + a ]", "Nothing to repeat before '+'\n"},
             {"a | + b", "Nothing to repeat before '+'\n"},
             {"a |", ""},
             {"{ [ a } ]", ""},
             {"a []", ""},
             {"", ""},
         }) {
        SCOPED_TRACE(syntax);
        // The binding is copied under a new name, as structured bindings could not be captured
        // before C++20.
        EXPECT_EQ(printed_by([&, text = syntax] { EXPECT_FALSE(scratch.parse_syntax(text)); }),
                  message);
        EXPECT_TRUE(scratch.root.next.empty());
        EXPECT_EQ(cli_get_used_memory(), used);
    }
}

TEST(Syntax, EachFurtherDefinitionOfALabelTakesItsLaterLeaves)
{
    parse_tree_c tree;
    ASSERT_TRUE(tree.parse_syntax("<x> a <x> b <x>"));
    const auto* first = bind_integer(tree, "<x>");
    // One definition serves all three leaves until more arrive; in the end it keeps only the first
    // leaf.
    EXPECT_EQ(first->use_count, 3u);
    const auto* second = bind_integer(tree, "<x>");
    const auto* third = bind_integer(tree, "<x>");

    pnode_ptrs_c leaves;
    ASSERT_EQ(tree.get_node_by_label("<x>", leaves), 3);
    EXPECT_TRUE(leaves[0]->data == first && leaves[1]->data == second && leaves[2]->data == third);
    EXPECT_TRUE(first->use_count == 1 && second->use_count == 1 && third->use_count == 1);
    EXPECT_FALSE(command_file_error_is_warning);

    src_file_g = "a.cli";
    src_line_g = 7;
    testing::internal::CaptureStderr();
    // By now each of the three leaves has a definition of its own, so a fourth finds none to take;
    // <y> stands nowhere in the syntax.
    EXPECT_FALSE(bind_integer(tree, "<x>"));
    EXPECT_FALSE(bind_integer(tree, "<y>"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "a.cli:7: warning unassigned token <x>\na.cli:7: warning finding orphan <y>\n");
    EXPECT_TRUE(command_file_error_is_warning);
}

TEST(Syntax, ACommandNeedsEveryLeafBoundAndEveryKeyPresent)
{
    parse_tree_c tree;
    int cid = 0;
    const auto complaint = [&] { return printed_by([&] { tree.command_is_fully_defined(&cid); }); };

    ASSERT_TRUE(tree.parse_syntax("<a> [<b>]"));
    bind_integer(tree, "<a>")->cid = 9;
    EXPECT_EQ(complaint(), "Not defined '<b>'");
    bind_integer(tree, "<b>");
    EXPECT_TRUE(tree.command_is_fully_defined(&cid));
    EXPECT_EQ(cid, 9);
    tree.root.find_first("<cr>")->command()->keys.add("<c>");
    EXPECT_EQ(complaint(), "Couldn't find key '<c>' in command");

    // The end of a command is itself a node labelled <cr>, so a syntax that spells it out ends up
    // with two.
    ASSERT_TRUE(tree.parse_syntax("<cr>"));
    bind_integer(tree, "<cr>");
    EXPECT_EQ(complaint(), "Too many commands defined");
}

TEST(Syntax, AReadOnlyPartGoesUnlessNothingPrecedesIt)
{
    struct removal_t {
        const char* syntax;
        const char* graph;
        const char* message;
    };
    parse_tree_c tree;
    // In the second row only the marker goes and a stays. In the third the marker opens the group,
    // with nothing before it there, and the graph is left as it was.
    for (const auto& [syntax, graph, message] : {
             removal_t{"x [__readonly__ a] b", "x b $", ""},
             {"x __readonly__ a", "x a $", "ERROR: __readonly__ is not optional\n"},
             {"x {[__readonly__ a] b}", "x {[__readonly__ a] b} $",
              "ERROR: __readonly__ at root\n"},
         }) {
        ASSERT_TRUE(tree.parse_syntax(syntax));
        pnode_c* top = tree.root.next[0];
        EXPECT_EQ(printed_by([&] { clic_remove_readonly_subtree(&top); }), message);
        EXPECT_EQ(graph_below(tree.root), graph);
    }
}

} // namespace
