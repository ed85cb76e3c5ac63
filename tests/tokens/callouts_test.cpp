/*
 * Checks tokens that let a user library decide whether a word is valid, what its bounds and help
 * are, or which value it carries. The fixture prepares the session before it loads optics.cli,
 * whose commands most tests use with port 49 or port 1 to get different answers from the library.
 * match() and help() leave their results behind in the fixture, and error(), arg(), context() and
 * help_text() read the latest one, so the order of the calls matters.
 */
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_tparser/session/clic.h"
#include "platform/system/files.h"
#include "platform/values/token_values.h"
#include "tests/tokens/token_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class callouts : public token_test_c {
protected:
    callouts()
    {
        // User libraries are given the arguments of a session's modes, so there has to be one.
        clic_g.setup_user();
        EXPECT_TRUE(clic_g.init_base(program_path("").c_str()));
        load(cli_read_file(test_data_path("../examples/user_library/optics.cli")).value());
    }

    std::string printed_by(const std::string& line)
    {
        // Library trouble is printed rather than returned, so the match runs under capture and its
        // result is dropped. The context stays filled, and callers can still look at the
        // arguments.
        testing::internal::CaptureStdout();
        match(line);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(callouts, a_library_decides_from_the_earlier_arguments)
{
    for (const char* words : {"breakout", "speed 100G", "lane 4", "color blue"}) {
        EXPECT_TRUE(match("optics 49 " + std::string(words))) << words << ": " << error();
        EXPECT_FALSE(match("optics 1 " + std::string(words))) << words;
    }
    // This is the error of the loop's last match, color blue on port 1.
    EXPECT_EQ(error(), "% This port has no such color");

    EXPECT_THAT(help("optics 1 "), ElementsAre("color", "lane", "speed"));
    EXPECT_THAT(help("optics 1 speed "), ElementsAre("10G", "25G"));
    EXPECT_THAT(help("optics 1 color "), ElementsAre("grey", "green"));
    // Called only so that help_text() below reads the texts of this line.
    help("optics 49 lane ");
    EXPECT_EQ(help_text("<1-4>"), "Lane of the uplink");
    help("optics 1 lane ");
    EXPECT_EQ(help_text("<1-1>"), "Lane");
}

TEST_F(callouts, a_library_gives_the_bounds_and_the_help_of_a_list)
{
    // The definition allows 1 to 8, but the library narrows this to 1 to 4 on port 49 and to less
    // on port 1. Without a start offset the error counts from the beginning of the line: 9 is
    // where the list starts after "lanes 49 ".
    define("lanes <port> <v>", R"(integer <port> "Port" 1 52;
                                  integer-mrange <v> "Lanes" 1 8 dynamic lane/optics;)");
    EXPECT_EQ(outcome("lanes 49 4,1-2"), "1-2,4");
    EXPECT_EQ(outcome("lanes 49 1-5"), "@9 % Invalid value/range");
    EXPECT_EQ(outcome("lanes 1 1-2"), "@8 % Invalid value/range");
    EXPECT_THAT(help("lanes 49 2"), ElementsAre(",", "-", "<1-4>"));
    EXPECT_EQ(help_text("<1-4>"), "Lane of the uplink");
}

TEST_F(callouts, a_user_defined_word_carries_the_value_of_its_library)
{
    ASSERT_TRUE(match("optics 49 color b"));
    EXPECT_EQ(arg("<color>"), "blue");
    using record_t = std::array<uint32_t, 3>;
    EXPECT_EQ(*context().find("<color>")->as<record_t>(), (record_t{0xff, 4, 0xff}));
    // The 15 characters of "optics 1 color " are left out of the offset, so 3 is the end of gre,
    // which fits both grey and green.
    EXPECT_EQ(outcome("optics 1 color gre", 15), "@3 % Ambiguous token");

    // No more than the library gave is read, whether that is little or nothing.
    const std::string token = "userdef short lcdevice";
    EXPECT_EQ(value_of(token, "ab").as<userdef_header_t>()->length, 10U);
    expect_help(token, {{"a", "ab"}});
    EXPECT_FALSE(match(line_for(token) + "a"));
}

TEST_F(callouts, no_library_is_asked_while_lines_are_only_verified)
{
    const scoped_value_c verifying(g_cli_verify_mode, 1);
    // The library would refuse these for port 1, which has one lane and offers 10G and 25G. The
    // color stays last because the check below reads the context of the final match, where the
    // text follows the header.
    for (const char* words : {"breakout", "speed 400G", "lane 8", "color pink"})
        EXPECT_TRUE(match("optics 1 " + std::string(words))) << words;
    EXPECT_STREQ(context().find("<color>")->text() + sizeof(userdef_header_t), "pink");
    expect_words("userdef app_name vantucli", {{"v", "v"}, {"w", "@"}});
}

TEST_F(callouts, a_broken_library_is_reported_and_the_definition_holds)
{
    EXPECT_THAT(printed_by(line_for("integer 1 9 dynamic f/missing") + "9"),
                HasSubstr("library libmissing.so could not be opened"));
    EXPECT_EQ(arg("<v>"), "9");
    // The function name is built from both halves of f/optics. When the library or the function is
    // missing, the static definition still gives the value.
    EXPECT_THAT(printed_by(line_for("enum dynamic f/optics on 1") + "on"),
                HasSubstr("can't locate enum-def-get function optics_f_def_get"));
    EXPECT_EQ(arg("<v>"), "on");
    EXPECT_EQ(printed_by(line_for("enum dynamic unknown/lcdevice on 1 off 0") + "o"),
              "invalid enum value 77");
    EXPECT_EQ(arg("<v>"), "on");

    // Unlike the tokens above, a keyword without its library function is not put into the context.
    define("lamp", R"(keyword lamp "Lamp" dynamic optics)");
    EXPECT_EQ(printed_by("lamp"), "ERROR: no user defined 'keyword-def-get' library\n");
    EXPECT_FALSE(context().has_keyword("lamp"));
}

TEST_F(callouts, a_completion_hook_lists_the_values)
{
    // An exact word wins over longer ones, so fan1 is accepted although fan10 exists; fan fits
    // both and fails at its end.
    expect_words("lc-dev-name", {{"p", "psu"},
                                 {"fan1", "fan1"},
                                 {"fan", "@3 % Ambiguous parameter"},
                                 {"fax", "@2 % Invalid parameter detected"}});
    expect_help("lc-dev-name", {{"f", "fan1  fan10"}});
}

} // namespace
