/*
 * Checks the conversion of text to bytes, words and fibre channel names. Results that arrive as
 * raw memory are turned into strings first, which lets one comparison cover contents, padding and
 * null. The helpers also release what the converters allocate, so the tests can nest the calls.
 * Name parsers share a table-driven check that looks at the result, the eight bytes and, for
 * invalid text, the place where parsing stopped.
 */
#include "cli_tirel/params/fc_names.h"
#include "cli_tirel/params/param_text.h"
#include "platform/values/text.h"
#include "tests/tirel/support.h"

#include <glib.h>

namespace {

std::string hex(const unsigned char* bytes, int size)
{
    std::string text;
    for (int i = 0; i < size; ++i)
        text += text_format("%02x", bytes[i]);
    return text;
}

// Takes ownership of the bytes. The word "null" cannot be confused with a conversion, because it
// is not hexadecimal.
std::string take_hex(unsigned char* bytes, int size)
{
    const std::string text = bytes ? hex(bytes, size) : "null";
    std::free(bytes);
    return text;
}

// Gives words as "offset:word", so that one string checks both. A null list yields no words.
std::vector<std::string> words_of(const char* line, const char* delimiters = nullptr)
{
    const token_list_ptr list(tirel_str_split(line, delimiters));
    std::vector<std::string> words;
    for (int i = 0; list && i < list->count; ++i)
        words.push_back(text_format("%d:%s", list->offsets[i], list->words[i]));
    return words;
}

// A null `bytes` stands for eight zero bytes, which are expected whenever the text is not
// accepted.
struct name_case_t {
    std::string text;
    int result;
    const char* bytes;
    int stop = -1; // checked for an invalid text; -1 for none
};

void check_names(int (*parse)(const char*, fc_name_t*, const char**),
                 std::initializer_list<name_case_t> cases)
{
    for (const name_case_t& expected : cases) {
        SCOPED_TRACE(expected.text);
        fc_name_t value;
        const char* stop = nullptr;
        EXPECT_EQ(parse(expected.text.c_str(), &value, &stop), expected.result);
        EXPECT_EQ(hex(value.bytes, 8), expected.bytes ? expected.bytes : "0000000000000000");
        if (expected.result < 0) {
            // A parser that leaves `stop` null counts as -1, which keeps null apart from a stop at
            // the first character, 0.
            EXPECT_EQ(stop ? stop - expected.text.c_str() : -1, expected.stop);
        }
    }
}

TEST(HexText, ConvertsWithAlignmentAndPadding)
{
    // Each delimited piece is padded to whole bytes before the alignment: "1" and "23" become 01
    // 23, and the zeros go in front or behind. Hence "1.2.3" needs three bytes and does not fit
    // into two, though it has just three digits.
    EXPECT_EQ(take_hex(tirel_atox("0x1:23", 4, TIREL_ALIGN_RIGHT), 4), "00000123");
    EXPECT_EQ(take_hex(tirel_atox("0X1.23", 4, TIREL_ALIGN_LEFT), 4), "01230000");
    EXPECT_EQ(take_hex(tirel_atox("aBc", 2, TIREL_ALIGN_LEFT), 2), "0abc");
    EXPECT_EQ(take_hex(tirel_atox("1.2.3", 2, TIREL_ALIGN_RIGHT), 2), "null");

    // A leading delimiter gives an empty piece, a trailing one gives none. A lone digit is padded
    // to "0a".
    char** pieces = tirel_hex_split(":a:", ":", -1);
    ASSERT_EQ(g_strv_length(pieces), 2u);
    EXPECT_STREQ(pieces[0], "");
    EXPECT_STREQ(pieces[1], "0a");
    g_strfreev(pieces);
}

TEST(HexText, ConvertsGroupsInEitherOrder)
{
    // Groups have a fixed size here, two bytes in this case, so 1 and 2 become 0001 0002 and the
    // rest is zero. Reversing swaps the groups, not the bytes in them, and the padding stays at
    // the end.
    EXPECT_EQ(take_hex(tirel_atox_new("0x1:2", ":", 6, 2, TIREL_ORDER_FORWARD), 6), "000100020000");
    EXPECT_EQ(take_hex(tirel_atox_new("1-2", "-", 6, 2, TIREL_ORDER_REVERSED), 6), "000200010000");
    // A group that is too long keeps its low digits: 1ff becomes ff in one byte.
    EXPECT_EQ(take_hex(tirel_atox_new("1ff:2", ":", 2, 1, TIREL_ORDER_FORWARD), 2), "ff02");
    // Eight bytes cannot be divided into groups of 3, and five groups of 2 would need ten bytes.
    EXPECT_EQ(take_hex(tirel_atox_new("1:2", ":", 8, 3, TIREL_ORDER_FORWARD), 8), "null");
    EXPECT_EQ(take_hex(tirel_atox_new("1:2:3:4:5", ":", 8, 2, TIREL_ORDER_FORWARD), 8), "null");
}

TEST(HexText, ChecksPrefixDigitsAndGroupSize)
{
    // The result counts bytes, with an odd digit rounded up, so "123" gives 2. A wrong prefix, a
    // character that is not hexadecimal or an unknown prefix rule gives -500.
    EXPECT_EQ(tirel_chkx("0x12:34", ":", TIREL_PREFIX_MANDATORY), 2);
    EXPECT_EQ(tirel_chkx("123", ":", TIREL_PREFIX_OPTIONAL), 2);
    EXPECT_EQ(tirel_chkx("12:34", ":", TIREL_PREFIX_MANDATORY), -500);
    EXPECT_EQ(tirel_chkx("0x12", ":", TIREL_PREFIX_FORBIDDEN), -500);
    EXPECT_EQ(tirel_chkx("12g4", ":", TIREL_PREFIX_OPTIONAL), -500);
    EXPECT_EQ(tirel_chkx("12", ":", 4), -500);
    // This variant counts groups. The three digits of "345" exceed a group of one byte but fit
    // into two, and a bare prefix holds 0 groups.
    EXPECT_EQ(tirel_chkx_new("0x12:345", ":", 1, TIREL_PREFIX_MANDATORY), -500);
    EXPECT_EQ(tirel_chkx_new("0x12:345", ":", 2, TIREL_PREFIX_MANDATORY), 2);
    EXPECT_EQ(tirel_chkx_new("0x", ":", 2, TIREL_PREFIX_MANDATORY), 0);
}

TEST(WordList, GroupsQuotedText)
{
    // The offset of a quoted word is that of its first character after the quote: the quote is at
    // 5, the word at 6.
    EXPECT_THAT(words_of(R"(show "a b" c)"), ElementsAre("0:show", "6:a b", "11:c"));
    // Quotes inside a word are kept and the closing one ends it, so "e" is a word of its own. An
    // empty pair gives no word, and an open quote runs to the end.
    EXPECT_THAT(words_of(R"(ab"c d"e "" "open)"), ElementsAre(R"(0:ab"c d")", "7:e", "13:open"));
    // The tab separates too, although it is not among the delimiters given.
    EXPECT_THAT(words_of("a,b\tc", ", "), ElementsAre("0:a", "2:b", "4:c"));
    EXPECT_THAT(words_of("  \t \""), IsEmpty());
}

TEST(WordList, AFullListKeepsItsFirstOffsetAndItsEnd)
{
    // The leading blank moves the first word to offset 1. Of 600 words 512 are kept, and the place
    // after them holds null.
    std::string line = " ";
    for (int i = 0; i < 600; ++i)
        line += "w ";
    const token_list_ptr list(tirel_str_split(line.c_str(), nullptr));
    EXPECT_EQ(list->count, 512);
    EXPECT_EQ(list->offsets[0], 1);
    EXPECT_EQ(list->words[512], nullptr);
}

TEST(FcNames, WorldWideNames)
{
    // A result of 1 marks text that could still become a name, such as six digits, while -1 marks
    // text that no more typing can mend. For "11::22" the stop is 3, the second colon.
    check_names(tirel_parse_param_wwn, {{"1122334455667788", 0, "1122334455667788"},
                                        {"1:2:3:4:5:6:7:8", 0, "0102030405060708"},
                                        {"", 1, nullptr},
                                        {"112233", 1, nullptr},
                                        {"11:22:33:44:55:66:77:", 1, nullptr},
                                        {"11::22", -1, nullptr, 3},
                                        {"123:45", -1, nullptr, 3},
                                        {"11-22", -1, nullptr, 2},
                                        {"11:22:33:44:55:66:77:888", -1, nullptr, 24},
                                        {std::string(500, 'a'), -1, nullptr, 118}});
}

TEST(FcNames, LogicalUnitNumbers)
{
    // A number has up to four groups of two bytes, filled from the left, so "1" becomes 0001
    // followed by zeros. An empty group between two others is skipped, unlike in a world wide
    // name. The prefix must be in lower case: "0X12" stops at 1, the X.
    check_names(tirel_parse_param_lun, {{"1", 0, "0001000000000000"},
                                        {"0x1234:5678", 0, "1234567800000000"},
                                        {"1::2", 0, "0001000200000000"},
                                        {"", 1, nullptr},
                                        {"1:2:3:4:5", -1, nullptr, 7},
                                        {"12345", -1, nullptr, 4},
                                        {"1:", -1, nullptr, 2},
                                        {":1", -1, nullptr},
                                        {"0X12", -1, nullptr, 1},
                                        {"0x", -1, nullptr}});
}

} // namespace
