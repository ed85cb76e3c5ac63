/*
 * Checks the helpers beneath the command shell: text and configuration lines, AS lists, files,
 * host lookups, result names, settings and logging. The cases are independent calls, many with
 * small tables of input and expected output. Tests that touch files first build a temporary root,
 * inside which paths such as /tmp/a are resolved. Logging and tracing are steered by global
 * pointers, which the tests point at their own facility or file and set back to null before that
 * object goes away.
 */
#include "cli_private/common/as_list.h"
#include "cli_private/common/config_lines.h"
#include "cli_private/common/file_util.h"
#include "cli_private/common/host_util.h"
#include "cli_private/common/mystr.h"
#include "cli_private/common/result_names.h"
#include "cli_private/common/text_util.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/memory/malloc.h"
#include "platform/system/clock.h"
#include "platform/system/root.h"
#include "platform/system/settings.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <climits>

#include <unistd.h>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

TEST(Text, PrefixTestsCountTheCharactersThatAgree)
{
    // The count is of agreeing characters even when the test fails: "vlan" against "vrf" gives 0
    // but counts 1, and "int" is no match for the longer "interface" though 3 agree.
    const struct {
        const char *word, *prefix;
        int exact, any_case;
        unsigned matched_any_case;
    } cases[] = {{"Interface", "int", 0, 1, 3},
                 {"int", "interface", 0, 0, 3},
                 {"ip", "", 1, 1, 0},
                 {"vlan", "vlan", 1, 1, 4},
                 {"vlan", "vrf", 0, 0, 1}};
    for (const auto& c : cases) {
        unsigned matched = 99;
        EXPECT_EQ(tok_strstr(c.word, c.prefix, nullptr), c.exact) << c.word;
        EXPECT_EQ(tok_strstri(c.word, c.prefix, &matched), c.any_case) << c.word;
        EXPECT_EQ(matched, c.matched_any_case) << c.word;
    }
}

TEST(Text, LinesLoseTheirEndingsAndRollbackMarks)
{
    for (auto [line, stripped] : {std::pair<std::string, const char*>{"a\r\n", "a"},
                                  {"a\n\r", "a\n"},
                                  {"\n", ""},
                                  {"", ""}}) {
        cli_stripnl(line.data());
        EXPECT_STREQ(line.c_str(), stripped);
    }
    char line[] = "a!#b!#";
    // Two spaces replace the first mark, so the length is unchanged, and the result points at
    // where the mark stood; the second mark stays. The text is edited in place and must be
    // writable.
    EXPECT_EQ(cli_format_rbk_comment(line), line + 1);
    EXPECT_STREQ(line, "a  b!#");
}

/// The whole lines of a configuration text, as its readers take them.
std::vector<std::string> whole_lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (config_lines_c reader(text); reader.next();)
        lines.push_back(cli_take_whole_config_line(reader));
    return lines;
}

TEST(ConfigText, WhatIsWrittenIsReadBackAsItWas)
{
    for (const char* line : {"a", "a\\", "a\\ ", "a\\  ", "a\\\t", "a \\\n  b", "a \\\n  b\\",
                             "a \\\n  b\\ ", "!! a\\", "!! a\\ ", "a  ", ""}) {
        std::string text;
        // The indent of 1 is the space expected in front. "next" shows whether a final backslash
        // was kept from swallowing the line behind it.
        cli_append_config_line(text, line, 1);
        cli_append_config_line(text, "next");
        EXPECT_THAT(whole_lines(text), ElementsAre(std::string(" ") + line, "next")) << line;
    }
    // Each line of a comment is one of the text.
    std::string text;
    cli_append_config_line(text, "!! a\\ \n!! b\\\n!! c");
    EXPECT_THAT(whole_lines(text), ElementsAre("!! a\\ ", "!! b\\", "!! c"));
}

TEST(ConfigText, AFileWrittenByHandGoesOnBehindABackslashWithinItself)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a \\\n b\nc", {"a \\\n b", "c"}},
        {"a \\\r\n b\r\nc\r\n", {"a \\\n b", "c"}},
        // A blank line or the end of the text ends the line, and the backslash goes.
        {"a \\\n\nb \\\n \nc \\", {"a ", "", "b ", " ", "c "}},
        {"a \\\r\n", {"a "}},
        // A comment does not go on; what it would go on in is a line of its own.
        {"!! a \\\nb", {"!! a \\", "b"}},
        {"a \\\n!! b\nc", {"a \\\n!! b", "c"}},
        {"a\\ \nb", {"a\\", "b"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(whole_lines(text), lines) << text;

    config_lines_c reader("a \\\n b\nc");
    ASSERT_TRUE(reader.next());
    EXPECT_TRUE(reader.goes_on());
    ASSERT_TRUE(reader.next());
    EXPECT_TRUE(reader.continues());
    EXPECT_FALSE(reader.goes_on());
    EXPECT_EQ(reader.number(), 2);
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.next());
}

TEST(Text, TheListingBufferDoubles)
{
    mystr_t text;
    mystr_init(&text);
    EXPECT_EQ(mystr_last(&text), 0);
    EXPECT_EQ(mystr_add(&text, nullptr), 0);
    EXPECT_EQ(mystr_string(&text), nullptr);
    // The calls return the length so far. Adding 3000 to 1500 needs more than 4500 bytes, so 2000
    // doubles twice, past 4000, to 8000.
    EXPECT_EQ(mystr_indent(&text, 1500), 1500);
    EXPECT_EQ(text.capacity, 2000);
    EXPECT_EQ(mystr_add(&text, std::string(3000, 'x').c_str()), 4500);
    EXPECT_EQ(text.capacity, 8000);
    EXPECT_EQ(mystr_string(&text), std::string(1500, ' ') + std::string(3000, 'x'));
    free(text.buffer);
}

TEST(AsLists, MergeAndPruneCountARepeatedEntryOnce)
{
    const auto list = [](std::vector<uint32_t>& words) {
        return reinterpret_cast<cli_asn_list_t*>(words.data());
    };
    const auto numbers = [](cli_asn_list_t* result) {
        std::vector<uint32_t> found;
        for (const cli_asn_entry_t& entry : result->entries())
            found.insert(found.end(), {entry.number, entry.extra});
        cli_free(result);
        return found;
    };
    // The first word is the number of pairs that follow, each an entry number and its extra. For
    // entry 1 the merge keeps 10 from the first list, and for 4 it keeps 40, the earlier of the
    // two.
    std::vector<uint32_t> a{3, 1, 10, 2, 20, 3, 30};
    std::vector<uint32_t> b{4, 1, 0, 1, 0, 4, 40, 4, 41};
    EXPECT_THAT(numbers(cli_merge_aslists(list(a), list(b))),
                ElementsAre(1, 10, 2, 20, 3, 30, 4, 40));
    EXPECT_THAT(numbers(cli_prune_aslist(list(a), list(b))), ElementsAre(2, 20, 3, 30));
    EXPECT_THAT(numbers(cli_prune_aslist(list(b), list(b))), ElementsAre());
    // With nothing to prune the argument itself comes back, not a copy, so a caller that frees
    // both would free it twice.
    EXPECT_EQ(cli_prune_aslist(list(a), nullptr), list(a));
    EXPECT_EQ(cli_merge_aslists(list(a), nullptr), nullptr);
}

TEST(Files, AFailedCopySaysSoAndSparesTheTarget)
{
    const temp_root_c root;
    root.write("/tmp/a", "one\nno newline");
    EXPECT_EQ(cli_copy("/tmp/a", "/tmp/b"), 1);
    // The target comes first here, the reverse of cli_copy().
    EXPECT_EQ(cli_append("/tmp/b", "/tmp/a"), 1);
    for (const char* source : {"/tmp/missing", "/volatile", "/tmp/b"})
        EXPECT_EQ(cli_copy(source, "/tmp/b"), 0) << source;
    EXPECT_EQ(root.read("/tmp/b"), "one\nno newlineone\nno newline");

    // Writes to /dev/full fail for want of space. So short a text may sit in a buffer, so the
    // failure can come as late as the flush or close.
    ASSERT_EQ(symlink("/dev/full", cli_host_path("/tmp/full").c_str()), 0);
    EXPECT_EQ(cli_copy("/tmp/a", "/tmp/full"), 0);
    EXPECT_EQ(cli_append("/tmp/full", "/tmp/a"), 0);

    EXPECT_EQ(cli_is_file_changed("candidate"), 0);
    root.write("/bootflash/routing-sw/config/candidate", "");
    EXPECT_EQ(cli_is_file_changed("candidate"), 1);
}

TEST(Hosts, ResolvesAddressesAndKnowsADeadProcess)
{
    uint8_t four[4];
    uint8_t sixteen[16];
    ASSERT_EQ(clip_resolve_hostname("127.0.0.9", four), 1);
    EXPECT_THAT(four, ElementsAre(127, 0, 0, 9));
    ASSERT_EQ(clip_resolve_hostname6("::7", sixteen), 1);
    EXPECT_EQ(sixteen[15], 7);
    EXPECT_EQ(clip_resolve_hostname("::7", four), 0);

    child_process_c child([] { return pause(); });
    const pid_t pid = child.pid();
    EXPECT_EQ(cli_is_proc_dead(pid), 0);
    kill(pid, SIGKILL);
    // The test has not waited for the killed child, so its process entry may remain as a zombie,
    // which must count as dead.
    EXPECT_TRUE(cli_wait_until(60s, [pid] { return cli_is_proc_dead(pid); })) << "not reaped yet";
}

TEST(ResultCodes, OnlySomeHaveNames)
{
    EXPECT_STREQ(clic_error_code_str(0), "CLI_OK");
    EXPECT_STREQ(clic_error_code_str(-28), "CLI_ERROR_AMBIGUOUS_COMMAND");
    EXPECT_STREQ(clic_error_code_str(-27), "UNKNOWN ERROR (-27)");
    EXPECT_STREQ(clic_error_code_str(INT_MIN), "UNKNOWN ERROR (-2147483648)");
}

TEST(Root, NoPathLeavesIt)
{
    const temp_root_c root;
    EXPECT_EQ(cli_host_path("/bootflash/../../..//etc/./passwd"), cli_root() + "/etc/passwd");
    EXPECT_EQ(cli_switch_path(cli_host_path("volatile/x")), "/volatile/x");
    // A sibling directory whose name merely begins with the root's is outside, so the path comes
    // back unchanged; a bare prefix comparison would cut it.
    EXPECT_EQ(cli_switch_path(cli_root() + "2/x"), cli_root() + "2/x");

    root.write(CLI_SETTINGS_PATH, "# size = 1\n size = 42 \nflag=no\n");
    EXPECT_EQ(cli_setting_number("size", 0), 42);
    EXPECT_FALSE(cli_setting_flag("flag", true));
    EXPECT_EQ(cli_setting("# size", "none"), "none");
}

CLI_DEFINE_ERROR(TEST_EVENT, "TEST", LOG_NOTICE, "Event %d of %s");

TEST(Syslog, ObeysTheLevelAndTheRateLimit)
{
    const temp_root_c root;
    // Returns the lines in the log so far, not those just added. The newline in the argument is
    // logged as a space, so an event is one line.
    const auto raise_events = [&](int count) {
        for (int i = 0; i < count; ++i)
            CLI_SYSLOG(msg_error_TEST_EVENT, i, "two\nlines");
        return std::ranges::count(root.read(CLI_SYSLOG_PATH), '\n');
    };
    syslog_facility_t facility{"shell", LOG_USER, LOG_WARNING};
    hulvet_sys_facility = &facility;
    EXPECT_EQ(raise_events(1), 0);
    facility.level = LOG_NOTICE;
    // Events 0 to 9 pass and 15 are dropped. The event held back by its level before did not use
    // up the allowance.
    EXPECT_EQ(raise_events(25), 10);
    EXPECT_THAT(root.read(CLI_SYSLOG_PATH),
                HasSubstr("<<%SHELL-5-TEST_EVENT>> Event 9 of two lines\n"));

    cli_clock_set_speed(10000);
    // Eleven seconds of the faster clock pass in about a millisecond and let one more event
    // through.
    cli_sleep(11s);
    EXPECT_EQ(raise_events(1), 11);
    hulvet_sys_facility = nullptr;
    EXPECT_EQ(raise_events(1), 11);
}

TEST(Syslog, TheFacilityNameIsCutAndInCapitals)
{
    const std::pair<std::string, std::string> cases[] = {
        {"cli", "CLI"},
        {"", ""},
        {"qel-d1", "QEL-D1"},
        {std::string(150, 'a'), std::string(99, 'A')}};
    for (const auto& [name, capitals] : cases)
        EXPECT_EQ(cli_syslog_upcase_name(name.c_str()), capitals) << name;
}

TEST(Trace, GoesToTheDebugFileOrElseToTheSyslog)
{
    const temp_root_c root;
    g_cli_lib_debug_filter = trace_bit::parsing;
    CLI_TRACE(trace_bit::daemon, "unwanted");
    CLI_TRACE(trace_bit::parsing, "first %d", 1);
    g_cli_lib_debug_fp = std::fopen(cli_host_path("/tmp/trace").c_str(), "w");
    CLI_TRACE(trace_bit::parsing, "second");
    std::fclose(std::exchange(g_cli_lib_debug_fp, nullptr));
    // The pattern must match the whole text, so it also shows that "second" and "unwanted" are
    // absent from the syslog.
    EXPECT_THAT(root.read(CLI_SYSLOG_PATH),
                testing::MatchesRegex("[^\n]*TestBody:[0-9]+ first 1\n"));
    EXPECT_THAT(
        root.read("/tmp/trace"),
        testing::MatchesRegex(".*:[0-9]{2}\\.[0-9]{3} \\[[0-9]+\\] TestBody:[0-9]+\nsecond\n"));
}

} // namespace
