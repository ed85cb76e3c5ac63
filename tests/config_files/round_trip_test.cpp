// Whatever a user typed, what the switch writes of it reads back as the same configuration, through
// every command that reads a configuration text.
#include "cli_private/common/config_lines.h"
#include "platform/values/text.h"
#include "tests/config_files/fixture.h"
#include "tests/support/terminal_session.h"

#include <functional>

namespace {

using round_trip = config_files_t;

/// Values that end in a backslash, with the blank behind it that keeps the line from going on, or
/// in blanks; a comment that ends in a backslash; a line that goes on in the next.
constexpr char awkward[] = "interface ethernet1/47\n description core-uplink\\ \n shutdown\n"
                           "exit\n!! ends in a backslash\\\n"
                           "access-list a\\ \n permit 10.0.0.0/8\n"
                           "interface ethernet1/40\n description two blanks  \n shutdown\n"
                           "interface ethernet1/41\n description goes \\\n   on\n";

// The hostname changes before each save because "write memory" has nothing to do when the running
// configuration is already the saved one. Round two saves what the first restart loaded, so a
// character lost or gained per save would show.
TEST_F(round_trip, a_saved_configuration_is_read_back_as_it_was_typed_save_after_save)
{
    configure(awkward);
    const std::string typed = state();
    // Pins down what the typed text means before it is replayed: the blank behind "core-uplink\"
    // only guards the backslash and is dropped, both blanks of "two blanks  " stay, and "goes \"
    // with "   on" joins to "goes on", the leading blanks of the second line falling away.
    EXPECT_THAT(typed,
                AllOf(HasSubstr("ethernet1/47 is down, routed\n  Description: core-uplink\\\n"),
                      HasSubstr("Description: two blanks  \n"), HasSubstr("Description: goes on\n"),
                      HasSubstr("Access list a\\\n")));
    for (const char* hostname : {"one", "two"}) {
        configure(std::string("hostname ") + hostname);
        const std::string before = state();
        runs("write memory");
        restart();
        EXPECT_EQ(state(), before) << hostname;
    }
}

TEST_F(round_trip, a_copied_listing_replayed_into_an_empty_switch_lists_the_same)
{
    configure(awkward);
    const std::string typed = state();
    runs("copy running-config /bootflash/listing");
    sw.stop();
    // The start-up file has to go while the switch is down, so that the next start loads nothing
    // and the copy alone sets the values.
    std::filesystem::remove(cli_host_path(CLI_STARTUP_CONFIG));
    sw.start();
    ASSERT_EQ(sw.running_config(), "");
    runs("copy /bootflash/listing running-config");
    EXPECT_EQ(state(), typed);
}

TEST_F(round_trip, a_written_listing_run_as_a_file_of_commands_sets_the_same_values)
{
    configure(awkward);
    const std::string typed = state();
    runs("copy running-config /bootflash/listing");
    const std::string listing = sw.read("/bootflash/listing");
    sw.write("/bootflash/script", "configure terminal\n" + listing);
    // Nothing is cleared between the runs. Each one sets the values over those already there, so a
    // value that is read differently replaces the right one and changes state().
    for (int round = 0; round < 2; ++round) {
        const program_result_t result = run_program(
            {"qel", "-c", "configure terminal", "-f", cli_host_path("/bootflash/listing")});
        EXPECT_EQ(result.status, 0) << result.output << result.errors;
        EXPECT_EQ(state(), typed) << "qel -f, round " << round;
        runs("run-script bootflash:script");
        EXPECT_EQ(state(), typed) << "run-script, round " << round;
    }

    // The same in a range of interfaces, where the session repeats each line for the members.
    sw.write("/bootflash/range", "interface range ethernet1/1-2\n description q\\ \n shutdown\n");
    const program_result_t ranged =
        run_program({"qel", "-c", "configure terminal", "-f", cli_host_path("/bootflash/range")});
    EXPECT_EQ(ranged.status, 0) << ranged.output << ranged.errors;
    EXPECT_THAT(sw.running_config(),
                HasSubstr("interface ethernet1/2\n description q\\ \n shutdown\n"));
}

TEST_F(round_trip, the_candidate_a_commit_a_rollback_and_a_replace_keep_every_value)
{
    save(std::string(awkward) + "interface ethernet1/39\n shutdown");
    const std::string saved_state = state();
    EXPECT_EQ(runs("configure file\ncommit"), "% No Changes\n");
    constexpr char edit[] = "interface ethernet1/39\n description far\\ \n";
    // Types the edit directly to learn the state it leads to, then takes it back, so that the
    // commit has a known result to reach.
    configure(edit);
    const std::string wanted = state();
    configure("interface ethernet1/39\n no description");
    ASSERT_EQ(state(), saved_state);

    runs(std::string("configure file\n") + edit + "end\ncommit");
    EXPECT_EQ(state(), wanted);
    EXPECT_EQ(runs("configure file\ncommit"), "% No Changes\n");
    // The commit made the first save generation 1, which this brings back. The rollback in turn
    // moves the committed configuration there, so pconfig.1 then holds the edited values.
    runs("rollback 1");
    EXPECT_EQ(state(), saved_state);
    runs("configure replace /bootflash/routing-sw/pconfig.1");
    EXPECT_EQ(state(), wanted);
}

TEST_F(round_trip, a_line_that_goes_on_ends_with_its_file_and_a_file_may_end_lines_with_cr_lf)
{
    // Loaded into the candidate, and as the start-up configuration.
    sw.stop();
    // The backslash is the last character of the file. There is nothing to join, so the value is
    // "nine" with the blank that stood before the backslash.
    sw.write(CLI_STARTUP_CONFIG, "interface ethernet1/9\n description nine \\");
    sw.start();
    EXPECT_EQ(runs("configure file\nhostname abc\nshow candidate-config changed"),
              "hostname abc\n");
    EXPECT_THAT(sw.running_config(), HasSubstr(" description nine \n"));

    // Copied, the same file with CR LF: the line that goes on behind a refused one is a piece of
    // it, named with it.
    sw.write("/bootflash/crlf", "interface ethernet1/5\r\n description five\r\nrouter bogus \\\r\n"
                                " description stray\r\nhostname after\r\n");
    // The number is that of the line where the joined command begins: "router bogus \" is the
    // third line and takes in the fourth. The CR has to go before the reader looks for a backslash
    // at the end, or " description stray" would be read as a command by itself.
    EXPECT_THAT(fails("copy /bootflash/crlf running-config"),
                AllOf(HasSubstr("Invalid command(3)"), Not(HasSubstr("stray"))));
    EXPECT_THAT(sw.running_config(), AllOf(HasSubstr("hostname after\n"),
                                           HasSubstr("ethernet1/5\n description five\n")));

    // As the start-up configuration.
    const std::string copied = state();
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, "hostname after\r\ninterface ethernet1/5\r\n description five\r\n"
                                 "interface ethernet1/9\r\n description nine \\\r\n");
    sw.start();
    EXPECT_EQ(state(), copied);
}

// If a reader dropped the blank behind "x\" before looking for a line that goes on, "hostname
// after" would be joined to the refused description and be lost with it.
TEST_F(round_trip, a_value_that_ends_in_a_backslash_ends_a_refused_block_line_for_every_reader)
{
    // A block that no definition knows any longer, with a value as the switch writes it.
    constexpr char text[] = "router gone\n description x\\ \nhostname after\n"
                            "interface ethernet1/3\n shutdown\n";
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, text);
    sw.start();
    const std::string loaded = sw.running_config();
    EXPECT_THAT(loaded, AllOf(HasSubstr("hostname after\n"), HasSubstr("ethernet1/3\n shutdown")));

    sw.write("/bootflash/text", text);
    // Takes back the hostname and the shutdown that the text sets, so that the next reader has to
    // set them itself and cannot pass on what the previous one left.
    const auto cleared = [&] {
        configure("no hostname\ninterface ethernet1/3\n no shutdown");
        return sw.running_config();
    };
    ASSERT_THAT(cleared(), Not(HasSubstr("hostname after")));
    fails("copy /bootflash/text running-config");
    EXPECT_EQ(sw.running_config(), loaded);
    cleared();
    fails("configure replace /bootflash/text\ny");
    EXPECT_EQ(sw.running_config(), loaded);
}

/// Comments at every place: above a mode, in it, and above the line that leaves the VLAN mode.
constexpr char commented[] = "!! above the vlan\nvlan 44\n!! about the name\n name ff\nexit\n"
                             "!! comment for iface\ninterface ethernet1/4\n description four\n"
                             "!! two lines\n!! of comment\nhostname h\n";

TEST_F(round_trip, a_comment_stays_above_its_command_through_every_replay)
{
    configure(commented);
    const std::string listing = sw.running_config();
    // Comments move with their commands: the hostname was typed last but is listed first, with
    // both comment lines above it. No "exit" is written, so "!! comment for iface" directly
    // follows " name ff", and only the next command tells a reader that it does not belong to the
    // VLAN.
    EXPECT_EQ(listing, "!! two lines\n!! of comment\nhostname h\n!! above the vlan\nvlan 44\n"
                       "!! about the name\n name ff\n!! comment for iface\ninterface ethernet1/4\n"
                       " description four\n");

    runs("copy running-config /bootflash/listing\nwrite memory");
    sw.stop();
    std::filesystem::rename(cli_host_path(CLI_STARTUP_CONFIG), cli_host_path("/bootflash/saved"));
    sw.start();
    runs("copy /bootflash/listing running-config");
    EXPECT_EQ(sw.running_config(), listing);

    configure("no vlan 44\nno interface ethernet1/4\nno hostname");
    runs("configure replace /bootflash/saved\ny");
    EXPECT_EQ(sw.running_config(), listing);
    runs("copy /bootflash/saved startup-config\ny");
    restart();
    EXPECT_EQ(sw.running_config(), listing);
    EXPECT_EQ(runs("configure file\ncommit"), "% No Changes\n");

    // Above a line that leaves a mode, a comment is for the command after it.
    const std::string before_exit = "vlan 5\n name x\n!! about the host\nexit\nhostname i\n";
    configure(before_exit);
    const std::string typed = sw.running_config();
    EXPECT_THAT(typed, HasSubstr("!! about the host\nhostname i\n"));
    sw.stop();
    // This text is the old listing with the new lines behind it, so it sets the hostname twice. It
    // has to end where typing those lines over the running listing did.
    sw.write(CLI_STARTUP_CONFIG, listing + before_exit);
    sw.start();
    EXPECT_EQ(sw.running_config(), typed);
}

TEST_F(round_trip, a_replace_a_rollback_and_a_commit_take_away_the_comments_that_their_file_lacks)
{
    // The commands of a text, without its comments and separators.
    const auto commands_of = [](const std::string& text) {
        std::string commands;
        // Drops lines that begin with "!" after their leading blanks, which covers comments and
        // bare separators alike. The separators have to go too, as a listing without comments has
        // some where the commented one has none.
        for (const std::string_view line : text_split(text, "\n"))
            if (!text_trim(line).starts_with("!"))
                commands.append(line).append("\n");
        return commands;
    };
    save(commented);
    const std::string listing = sw.running_config();
    ASSERT_THAT(listing, HasSubstr("!!"));
    sw.write("/bootflash/bare", commands_of(listing));

    runs("configure replace /bootflash/bare");
    EXPECT_THAT(sw.running_config(), Not(HasSubstr("!!")));
    EXPECT_EQ(commands_of(sw.running_config()), commands_of(listing));
    runs("rollback 0\ny");
    EXPECT_EQ(sw.running_config(), listing);

    // Replaces the candidate file as a whole, so that it holds the commands and none of the
    // comments when the commit compares it.
    sw.write(candidate_path, commands_of(listing));
    runs("configure file\ncommit");
    EXPECT_THAT(sw.running_config(), Not(HasSubstr("!!")));
    EXPECT_EQ(commands_of(sw.running_config()), commands_of(listing));
}

TEST_F(round_trip, a_line_that_says_a_command_has_no_comment_means_so_to_every_reader)
{
    // Where a difference takes a comment away, it stands above the command.
    const std::string text = "!! old\n! (no comment)\nhostname bare\n"
                             "interface ethernet1/24\n !! old\n ! (no comment)\n description d\n";
    // The "!" in the middle is a separator of the listing and not a comment; the cancelled "!!
    // old" lines must leave no trace.
    const std::string bare = "hostname bare\n!\ninterface ethernet1/24\n description d\n";
    sw.write("/bootflash/bare", text);
    runs("copy /bootflash/bare running-config");
    EXPECT_THAT(sw.running_config(), HasSubstr(bare)) << "copy";

    configure("interface ethernet1/24-25\n!! old\ndescription d");
    configure("interface ethernet1/24-25\n! (no comment)\ndescription d");
    EXPECT_THAT(sw.running_config(), AllOf(HasSubstr(bare), Not(HasSubstr("!!")))) << "range";

    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, text);
    sw.start();
    EXPECT_EQ(sw.running_config(), "!\n" + bare) << "start-up load";
}

/// Values as hostile as a description may be, each on a port of its own. (No tab: at a terminal it
/// is the key that completes a word.)
const std::vector<std::string> hostile_values = {
    "plain",
    "one-bs\\",
    "bs-and-blank\\ ",
    "two-bs\\\\",
    "trailing blanks  ",
    "\\\\server\\share",
    "bang ! and !! inside",
    "semi ; colon",
    "utf8 \u00e9t\u00e9 \u2713",
    std::string(254, 'w'),
};

/// Values with control characters, which no terminal takes as text.
const std::vector<std::string> controls = {"ctl\x01x", "esc\x1B[0m", "cr\r?"};

/// The lines that set `values`, each on a port of its own, as the switch would write them.
std::string hostile_lines_of(const std::vector<std::string>& values, std::string_view ports)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // The port number is added to the prefix as text, counting from 1: "ethernet2/" gives
        // ethernet2/1 for the first value, and "ethernet1/3" gives ethernet1/31 to ethernet1/33
        // for the three control values.
        cli_append_config_line(text, "interface " + std::string(ports) + std::to_string(i + 1));
        cli_append_config_line(text, "description " + values[i], 1);
    }
    return text;
}

/// The lines that set every hostile value, or each to `replacing`.
std::string hostile_lines(std::string_view replacing = {})
{
    // The replaced list keeps its length, so each port with a hostile value gets the other one and
    // none still holds what a reader is meant to restore.
    return hostile_lines_of(
        replacing.empty() ? hostile_values
                          : std::vector<std::string>(hostile_values.size(), std::string(replacing)),
        "ethernet2/");
}

/// Each way into the running configuration, given a listing to read.
struct reader_t {
    const char* name;
    // Has to return nothing, since some of these functions use ASSERT. A failed one ends only that
    // function, and the loop over the readers goes on.
    std::function<void(const std::string&)> read;
};

TEST_F(round_trip, every_reader_takes_the_listing_back_as_the_same_values_round_after_round)
{
    const auto lines_of = [](const std::string& text) {
        std::vector<std::string> lines;
        for (config_lines_c reader(text); reader.next();)
            lines.emplace_back(reader.line());
        return lines;
    };
    const auto ok = [](const program_result_t& result, const char* how) {
        EXPECT_EQ(result.status, 0) << how << "\n" << result.output << result.errors;
    };
    const reader_t readers[] = {
        {"piped",
         [&, this](const std::string& listing) {
             ok(sw.shell("configure terminal\n" + listing), "piped");
         }},
        {"-c",
         [&, this](const std::string& listing) {
             std::vector<std::string> argv = {"qel", "-c", "configure terminal"};
             for (const std::string& line : lines_of(listing))
                 argv.insert(argv.end(), {"-c", line});
             ok(run_program(argv), "-c");
         }},
        {"typed",
         [&, this](const std::string& listing) {
             terminal_session_c shell({}, 24, 400);
             ASSERT_TRUE(shell.prompts("switch#"));
             for (const std::string& line : lines_of("configure terminal\n" + listing + "end\n")) {
                 shell.press(line + "\r");
                 // The next line is sent only when the line editor is back, so no key arrives
                 // while a command still runs.
                 ASSERT_TRUE(shell.waits_until([&] { return shell.is_editing(); })) << line;
             }
             shell.press("exit\r");
             EXPECT_EQ(shell.exit_status(), 0);
         }},
        {"pasted",
         [&, this](const std::string& listing) {
             terminal_session_c shell({}, 24, 400);
             ASSERT_TRUE(shell.prompts("switch#"));
             std::string keys = "configure terminal\r";
             for (const std::string& line : lines_of(listing))
                 keys += line + "\r";
             // Unlike the typed case, all lines go to the terminal in one piece, with no wait for
             // the editor between them.
             shell.paste(keys + "end\r");
             ASSERT_TRUE(shell.prompts("switch#"));
             shell.press("exit\r");
             EXPECT_EQ(shell.exit_status(), 0);
         }},
        {"-f",
         [&, this](const std::string& listing) {
             sw.write("/bootflash/listing", listing);
             ok(run_program(
                    {"qel", "-c", "configure terminal", "-f", cli_host_path("/bootflash/listing")}),
                "-f");
         }},
        {"run-script",
         [&, this](const std::string& listing) {
             sw.write("/bootflash/script", "configure terminal\n" + listing);
             runs("run-script bootflash:script");
         }},
        {"copy",
         [&, this](const std::string& listing) {
             sw.write("/bootflash/listing", listing);
             runs("copy /bootflash/listing running-config");
         }},
        {"start-up load",
         [&, this](const std::string& listing) {
             sw.write("/bootflash/listing", listing);
             copy_to_startup("/bootflash/listing");
             restart();
         }},
        {"replace",
         [&, this](const std::string& listing) {
             sw.write("/bootflash/listing", listing);
             runs("configure replace /bootflash/listing\nn");
         }},
        {"rollback",
         [&, this](const std::string& listing) {
             sw.write("/bootflash/listing", listing);
             copy_to_startup("/bootflash/listing");
             // The listing is generation 0 until "write memory" saves the "other" values that are
             // running and so moves it to generation 1, where the rollback finds it. Without that
             // save, "rollback 1" would not reach the listing.
             runs("write memory\nrollback 1");
         }},
        {"commit",
         [&, this](const std::string& listing) {
             runs("write memory");
             runs("configure file\n" + listing + "end\ncommit");
         }},
    };

    const std::string other = hostile_lines("other");
    configure(hostile_lines());
    const std::string listing = sw.running_config();
    const std::string shown = runs("show interface");
    // Value i sits on port i + 1, so "one-bs\", the second, is looked for on ethernet2/2. The
    // rounds below only compare with this output and could not notice a value that was wrong from
    // the start.
    for (size_t i = 0; i < hostile_values.size(); ++i)
        ASSERT_THAT(shown, HasSubstr("ethernet2/" + std::to_string(i + 1) +
                                     " is up, routed\n  Description: " + hostile_values[i] + "\n"));
    for (const reader_t& reader : readers) {
        // The first round reads the listing as typed, the second what the switch wrote after the
        // first, so that small changes add up.
        std::string now = listing;
        for (int round = 1; round <= 2; ++round) {
            // Overwrites the values before each read; otherwise a reader that did nothing would
            // leave the right ones in place and pass.
            configure(other);
            reader.read(now);
            now = sw.running_config();
            EXPECT_EQ(now, listing) << reader.name << ", round " << round;
            EXPECT_EQ(runs("show interface"), shown) << reader.name << ", round " << round;
        }
    }

    // The XML input document holds the values of the listing as they are, and one that XML
    // cannot hold with U+FFFD in place of each such byte, as a printed reply does.
    std::vector<std::string> argv = {"qel", "-c", "terminal xml-input", "-c", "configure terminal"};
    // The control values come after the hostile ones, so that the descriptions in the document
    // have the same order as `wanted` below.
    for (const std::string& line : lines_of(listing + hostile_lines_of(controls, "ethernet1/3")))
        argv.insert(argv.end(), {"-c", line});
    argv.insert(argv.end(), {"-c", "end"});
    const program_result_t xml = run_program(argv);
    ok(xml, "XML input");
    const size_t start = xml.output.find("<?xml");
    ASSERT_NE(start, xml.output.npos) << xml.output;
    const std::string document = xml.output.substr(start, xml.output.find("]]>]]>") - start);
    std::vector<std::string> wanted = hostile_values;
    // XML 1.0 cannot hold 0x01 or 0x1B, hence U+FFFD for them, while a CR is a legal character and
    // has to come through unchanged.
    wanted.insert(wanted.end(), {"ctl\uFFFDx", "esc\uFFFD[0m", "cr\r?"});
    for (size_t i = 0; i < wanted.size(); ++i) {
        // XPath counts from 1, so value 0 is description 1. The parentheses make the index count
        // over the whole document and not within each parent, and local-name() leaves the
        // namespace out of the match. The value is read two elements below the description. The
        // line end that is expected behind it comes from xmllint.
        const program_result_t value = run_program(
            {"/usr/bin/xmllint", "--xpath",
             "string((//*[local-name()='description'])[" + std::to_string(i + 1) + "]/*/*)", "-"},
            document);
        EXPECT_EQ(value.output, wanted[i] + "\n") << "XML input, value " << i;
    }

    // cdiff sees the listing and the same lines written differently as no difference.
    std::string split = listing;
    // 19 is the length of " description plain" with its leading blank and its line end. The new
    // text breaks the word after "pl"; the blanks before "ain" are dropped in joining, which gives
    // "plain" again.
    split.replace(split.find(" description plain\n"), 19, " description pl\\\n   ain\n");
    sw.write("/bootflash/listing", listing);
    sw.write("/bootflash/split", split);
    const program_result_t same = run_program(
        {"cdiff", cli_host_path("/bootflash/listing"), cli_host_path("/bootflash/split")});
    // Here 1 is the status for no difference, unlike diff, which gives 0 for it.
    EXPECT_EQ(same.status, 1) << same.output << same.errors;
}

} // namespace
