/*
 * Checks three kinds of parenthesized expression: queuing groups, bit flags and boolean
 * expressions over free words. Each is tried as a finished word, where a failure gives an offset
 * counted from the start of the expression, and as a partial one, where help must list just what
 * the grammar allows next. Queuing also depends on state outside the word: the policy keyword
 * typed before it and the class names that define_queuing() registers with the server. Its parse
 * nodes are counted, and the count has to return to zero.
 */
#include "cli_private/tokens/expressions/qos_grammar.h"
#include "platform/values/token_values.h"
#include "tests/tokens/token_fixture.h"

using testing::ElementsAre;

namespace {

class expressions : public token_test_c {
protected:
    void define_queuing()
    {
        define("queue {priority | dwrr} <v> [next]", R"(qos_exp <v> "Classes";)");
        for (const char* name : {"A", "B", "C", "Data", "Dust"})
            server.dynamic_tokens.add_token_item("<class_profile_name>", name, 0, "", nullptr, 0);
    }

    const std::string flags =
        R"(bit_exp flags abc 5 help "Longer" ab 0 help "Shorter" syn 3 help "Open")";
};

TEST_F(expressions, queuing_groups_nest_and_carry_weights_where_they_must)
{
    define_queuing();
    // A caret of -1 means that the word is accepted unchanged. Weights belong to the members of a
    // dwrr group: there A without one fails at the comma, offset 2, while in a priority group the
    // bracket itself fails at 2. Policies must alternate and stop at two levels. A bad weight is
    // marked at its bracket, and the unknown class Z at the blank before it, offset 3.
    const struct {
        std::string policy, word;
        int caret;
    } cases[] = {
        {"priority", "( A, B, C )", -1},
        {"priority", "(A, dwrr (B[10], (C, Data)[90]), Dust)", -1},
        {"dwrr", "(A[50], priority (B, C)[30], (Data, Dust)[ 20 ])", -1},
        {"dwrr", "(A, B[1])", 2},
        {"priority", "(A[1])", 2},
        {"priority", "(A, priority (B))", 4},
        {"priority", "(A, dwrr (priority (B)[1]))", 10},
        {"dwrr", "((A[1], B)[2])", 3},
        {"priority", "(((A)))", 2},
        {"dwrr", "(A[x])", 2},
        {"priority", "(A, Z)", 3},
        {"priority", "(A, B", 5},
        {"priority", "(A)[5", 3},
    };
    for (const auto& [policy, word, offset] : cases) {
        const std::string start = "queue " + policy + " ";
        EXPECT_EQ(outcome(start + word, start.size()),
                  offset < 0 ? word : "@" + std::to_string(offset))
            << word;
    }
    // Checked after accepted and refused words alike, so a node kept on an error path would show
    // up here.
    EXPECT_EQ(sr_parse_node_c::m_count, 0);
}

TEST_F(expressions, queuing_help_offers_only_what_may_follow)
{
    define_queuing();
    EXPECT_THAT(help("queue dwrr "), ElementsAre("("));
    EXPECT_THAT(help("queue dwrr (A "), ElementsAre("[W]"));
    EXPECT_THAT(help("queue priority (A "), ElementsAre(")", ","));
    // Class names and policy keywords are completed together and without regard to case, so D also
    // brings up dwrr.
    EXPECT_THAT(help("queue priority (A, D"), ElementsAre("Data", "Dust", "dwrr"));
    EXPECT_THAT(help("queue dwrr (A[1], pr"), ElementsAre("priority"));
    // No sub-group inside a sub-group, and no third level of policies.
    EXPECT_THAT(help("queue priority (A, ( "), ElementsAre("A", "B", "C", "Data", "Dust"));
    EXPECT_THAT(help("queue priority (A, dwrr (B[1], "),
                ElementsAre("(", "A", "B", "C", "Data", "Dust"));
    EXPECT_THAT(help("queue dwrr (A[1], priority (B) "), ElementsAre("[W]"));
    EXPECT_THAT(help("queue priority (A)"), ElementsAre(" <CR>"));
}

TEST_F(expressions, a_queuing_expression_needs_its_policy_keyword)
{
    // The same expression is fine after priority, but with no policy before it, it is refused at
    // its first character.
    expect_words("qos_exp", {{"(A)", "@0"}});
}

TEST_F(expressions, the_engine_says_what_follows_and_its_self_test_frees_its_nodes)
{
    {
        qos_parser_context_c context(nullptr);
        qos_lexer_c lexer;
        const char* end = nullptr;
        // The parser is used directly here, without a command line, and takes a word that was
        // never registered as a class.
        EXPECT_EQ(get_qos_parser().parse(&context, lexer, "priority (anything ", end), 4);
        string_c follow;
        EXPECT_STREQ(context.get_follow(follow), "\")\" | \",\"");
    }
    testing::internal::CaptureStdout();
    test_qos_parser();
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::EndsWith("sr_parse_node_count => 0\n"));
}

TEST_F(expressions, bit_flags_become_masks)
{
    const auto masks = [&](const char* word) {
        const _bit_mask_value_t value = *value_of(flags, word).as<_bit_mask_value_t>();
        return std::vector{value.is_and, value.set_mask, value.negated_mask};
    };
    // Each flag sets the bit of its number: ab 0 is 0x1, syn 3 is 0x8 and abc 5 is 0x20. So ab and
    // abc give 0x21, and the negated s, short for syn, gives 0x8 in the other mask.
    EXPECT_THAT(masks("(ab && !s && abc)"), ElementsAre(1, 0x21, 0x8));
    EXPECT_THAT(masks("(!abc||syn)"), ElementsAre(0, 0x8, 0x20));
    // An expression keeps to one operator and names a flag once, without nesting: || after &&
    // fails at offset 11, and the second syn at 8. The name a fits both ab and abc and is refused,
    // while ab is an exact match.
    expect_words(flags, {{"(syn)", "(syn)"},
                         {"(ab && syn || abc)", "@11"},
                         {"(syn && syn)", "@8"},
                         {"((syn))", "@1"},
                         {"(a)", "@1"},
                         {"(syn & ab)", "@5"},
                         {"(syn |& ab)", "@5"},
                         {"(syn &", "@5"},
                         {"(syn", "@4"}});
    // Flags already used are no longer offered, so after all three only the closing parenthesis is
    // left.
    expect_help(flags, {{"", "("},
                        {"(syn && ", "!  ab  abc"},
                        {"(syn && ab ", "&&  )"},
                        {"(s", "syn"},
                        {"(syn &", "&&"},
                        {"(syn |", "||"},
                        {"(syn || ab || abc ", ")"}});
}

TEST_F(expressions, boolean_expressions_are_tidied)
{
    // The stored text is rebuilt with one blank around each operator and none inside the
    // parentheses, however it was typed.
    expect_words("pcl_exp", {{"( a&&!( b ||c ))", "(a && !(b || c))"},
                             {"(a b)", "@3"},
                             {"a", "@0"},
                             {"(a &&", "@5"},
                             {"(a = b)", "@3 % PCL expression can not use reserved character"}});
    expect_help("pcl_exp",
                {{"", "("}, {"(a ", "&&  )  ||"}, {"(a |", "||"}, {"(a || ", "!  (  WORD"}});
}

} // namespace
