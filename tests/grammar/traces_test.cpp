/*
 * Checks what the matcher prints when a trace is switched on. Both switches are globals, so a test
 * sets one around a single match and puts it back before it goes on.
 */
#include "cli_private/grammar/command_search.h"
#include "platform/log/debug.h"
#include "tests/grammar/fixture.h"

#include <utility>

namespace {

using Traces = grammar_test_c;

TEST_F(Traces, EachPassListsItsCandidates)
{
    add("show version");
    add("show <n>", R"(integer <n> "H")");
    debug_semi = 1;
    const std::string printed = printed_by([&] { match("show 5"); });
    debug_semi = 0;
    // One block for each word and one for the end of the line. The number counts the entries;
    // version is absent from the second pass because it cannot take 5.
    EXPECT_EQ(printed, "NEXT 1: show \nMATCHING 1: show \nEOT 0:\n"
                       "NEXT 1: <n> \nMATCHING 1: <n> \nEOT 0:\n"
                       "NEXT 0: \nMATCHING 0: \nEOT 1:<cr> \n");
    EXPECT_EQ(name_of("show 5"), "show <n>");
}

TEST_F(Traces, AFoundCommandCanSayWhereItIsDefined)
{
    load("component demo;" + definition("show version") +
         definition("clear all", "handler function clear_all libclear.so"));
    const auto origin = [&](const char* line) {
        const unsigned before = std::exchange(g_cli_lib_debug_filter, trace_bit::parameter_block);
        const std::string printed = printed_by([&] { match(line); });
        g_cli_lib_debug_filter = before;
        return printed;
    };
    // The file's name varies, so a pattern stands for it; Command-name gives the first word only.
    EXPECT_THAT(origin("show version"), testing::MatchesRegex("Filename /orva/etc/cli/[^\n]+\n"
                                                              "Command-name show\n"
                                                              "Component-name demo\n"));
    EXPECT_THAT(origin("clear all"),
                testing::EndsWith("\nFunction clear_all Library libclear.so\n"));
    EXPECT_EQ(origin("show nothing"), "");
}

} // namespace
