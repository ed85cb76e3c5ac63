/*
 * Runs the lexers over short texts and compares the tokens, joined into one string, with the
 * expected text. tokens_of takes the reading call as a parameter, so one loop serves the different
 * readers of lexer_c and simple_lexer_c. In the expected strings the number before each colon is
 * the token kind; for punctuation it is the character code, such as 124 for "|", and ">>" shares
 * 62 with ">".
 */
#include "cli_private/grammar/cli_lexer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The pipe segment test uses the second field for the expected segments instead of tokens.
struct case_t {
    const char* line;
    const char* tokens;
};

/// Every token as "kind:text", joined by "~"; an error ends the list.
template <typename Next>
std::string tokens_of(Next next)
{
    std::string text;
    lex_token_c token;
    for (bool lexed = true; lexed;) {
        lexed = next(&token) != nullptr;
        // The end token is dropped before it is appended, so a blank line gives "". A null return
        // still appends the token once, which is how an error text becomes the last entry.
        if (token.kind == lex_kind::end)
            break;
        text += (text.empty() ? "" : "~") + std::to_string(token.kind) + ':' + token.text;
    }
    return text;
}

TEST(Lexer, ReadsTheSyntaxNotation)
{
    for (const auto& [line, tokens] : {
             // Digits running into letters make one word, so "12abc" has kind 5 while "12" has
             // kind 4. Brackets and quotes stay in the token text.
             case_t{" \t", ""},
             {"{a|b}+", "123:{~5:a~124:|~5:b~125:}~43:+"},
             {"<a b> 'c d' @", "6:<a b>~3:'c d'~64:@"},
             {"12 12abc 12}", "4:12~5:12abc~5:12~125:}"},
             {"a <name", "5:a~-1:Mismatched angled brackets"},
             {">", "-1:Mismatched angled brackets"},
             {"'abc", "-1:Missing ending quote"},
             {"a #", "5:a~-1:error in getkeyword"},
         }) {
        lexer_c lexer(line);
        EXPECT_EQ(tokens_of([&](auto* token) { return lexer.get_next(token); }), tokens) << line;
    }
}

TEST(Lexer, SplitsValuesAtSeparatorsAndWhereANumberBegins)
{
    const auto split = [](const std::string& line, bool whole_words = false) {
        lexer_c lexer(line.c_str());
        lexer.separators = " ,-/.";
        lexer.whole_words = whole_words;
        return tokens_of([&](auto* token) { return lexer.next_token(token); });
    };
    // The word breaks where its digits begin, even without a separator: "ethernet1" gives
    // "ethernet" and "1".
    EXPECT_EQ(split("ethernet1/1-3"), "5:ethernet~4:1~47:/~4:1~45:-~4:3");
    // A hyphen after letters stays with the word although it is listed as a separator, so "abc-1"
    // gives "abc-" and "1".
    EXPECT_EQ(split("port-channel10 abc-1"), "5:port-channel~4:10~5:abc-~4:1");
    // A hexadecimal number is not broken at its digits, and the hyphen after it is a token of its
    // own.
    EXPECT_EQ(split("0xa1-0xf"), "5:0xa1~45:-~5:0xf");
    EXPECT_EQ(split("| >> ; #"), "124:|~62:>>~59:;~-1:error in getkeyword");
    EXPECT_EQ(split("a1-b", true), "5:a1~45:-~5:b");
    EXPECT_EQ(split(std::string(255, 'w')), "5:" + std::string(255, 'w'));
    // 255 characters fit in a token and 256 do not; the untouched token then prints as kind 0 with
    // no text.
    EXPECT_EQ(split(std::string(256, 'w')), "0:") << "the token is left as it was";
}

TEST(Lexer, ReadsTypedLines)
{
    for (const auto& [line, tokens] : {
             // A ";" or "|" counts as an operator only with space around it, so ";c" and
             // "show|grep" are plain words, while ">" may touch the word after it. An unclosed
             // quote or parenthesis takes the rest of the line.
             case_t{"a ; b ;c", "3:a~59:;~3:b~3:;c"},
             {"show|grep | x >> f >g", "3:show|grep~124:|~3:x~62:>>~3:f~62:>~3:g"},
             {R"("a b" 'c d)", R"(3:"a b"~3:'c d)"},
             {"(a (b) c) (d (e) f", "3:(a (b) c)~3:(d (e) f"},
             {"a\\\nb", "3:a~3:\\\n~3:b"},
             {"a \x19z", "3:a~-1:Invalid char (\x19)"},
         }) {
        simple_lexer_c lexer(line);
        EXPECT_EQ(tokens_of([&](auto* token) { return lexer.get_next(token); }), tokens) << line;
    }

    simple_lexer_c values("a b; 'c;d' e;;");
    // With ";" as the delimiter a value may contain spaces, and a quoted ";" does not end it. The
    // empty value between the last two semicolons is an error.
    EXPECT_EQ(tokens_of([&](auto* token) { return values.get_next(token, ";"); }),
              "3:a b~3:'c;d'~3:e~-1:error in getkeyword");
}

TEST(Lexer, TellsWhetherAWordIsFinished)
{
    const std::string long_word(200, 'x');
    const std::string line = "'a' (b) " + long_word + " (c";
    simple_lexer_c lexer(line.c_str());
    lex_token_c token;

    // The same token is refilled by each read; && makes sure that get_next has run before quoted
    // is looked at.
    EXPECT_TRUE(lexer.get_next(&token)->is_complete() && token.quoted);
    EXPECT_TRUE(lexer.get_next(&token)->is_complete() && !token.quoted);
    EXPECT_EQ(lexer.get_next(&token)->view(), long_word);
    EXPECT_FALSE(token.is_last_token());
    EXPECT_FALSE(lexer.get_next(&token)->is_complete());
    EXPECT_TRUE(token.is_last_token());
    // Reading past the end may be repeated: it still returns a token, placed at the end of the
    // line.
    for (int again = 0; again < 2; ++again)
        EXPECT_EQ(lexer.get_next(&token)->position, line.c_str() + line.size());
}

TEST(Lexer, CutsALineIntoPipeSegments)
{
    for (const auto& [line, segments] : {
             // Neither ";" nor a quoted "|" cuts the line, and the space before an operator goes
             // to the segment it opens. After an invalid character the rest stays in one piece.
             case_t{"show a ; show b | grep x > f", "show a ; show b~ | grep x~ > f~"},
             {"a '|' b !! note", "a '|' b~ !! note~"},
             {"a \x19 | b", "a \x19 | b~"},
         }) {
        std::string found;
        for (simple_lexer_c lexer(line); *lexer.cursor;) {
            const char* start = lexer.cursor;
            const int length = lexer.get_next_command();
            // A length of zero could leave the cursor where it is and the loop would never end.
            ASSERT_GT(length, 0) << line;
            found.append(start, length) += '~';
        }
        EXPECT_EQ(found, segments);
    }
    // Leading spaces and case are ignored, but the word must be whole: "none" does not start with
    // "no".
    EXPECT_TRUE(simple_lexer_c::starts_with("  NO shut", "no"));
    EXPECT_FALSE(simple_lexer_c::starts_with("none", "no"));
    EXPECT_TRUE(simple_lexer_c::is_end_of_cmd(" ; a"));
    EXPECT_FALSE(simple_lexer_c::is_end_of_cmd(";a"));
}

TEST(Lexer, ReadsParametersFromALineThatCannotBeWritten)
{
    lexer_c lexer(" $a $b\t\n");
    EXPECT_EQ(tokens_of([&](auto* token) { return lexer.get_parameterized_token(token); }),
              "3:$a~3:$b");
    // set() points the same lexer at a new text; a word without "$" is an error here.
    lexer.set("a");
    EXPECT_EQ(tokens_of([&](auto* token) { return lexer.get_parameterized_token(token); }),
              "-1:error in getting $ token");
}

} // namespace
