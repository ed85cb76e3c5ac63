// A line is one record, whichever reader hands it on, and a line that goes on in the next is joined
// by one rule everywhere.
#include "tests/config_files/fixture.h"

namespace {

using continued_line = config_files_t;

TEST_F(continued_line, a_line_feed_inside_a_line_is_refused_and_stores_nothing)
{
    struct case_t {
        const char* mode_line;
        const char* line;
        const char* must_not_appear;
    };
    // In the first three cases text follows the line feed. The last has nothing behind it and
    // looks for `tail`, so that cutting the line feed off and storing the rest fails as well.
    const case_t cases[] = {
        {"interface ethernet1/18", "description inj\nhostname evil", "hostname evil"},
        {"interface ethernet1/18", "description nl\r\nnext", "next"},
        {"vlan 7", "!! note\nvlan 99", "vlan 99"},
        {"interface ethernet1/18", "description tail\n", "tail"},
    };
    for (const case_t& c : cases) {
        const program_result_t result =
            run_program({"qel", "-c", "configure terminal", "-c", c.mode_line, "-c", c.line});
        EXPECT_EQ(result.status, 1) << c.line;
        EXPECT_THAT(result.output, HasSubstr("% Invalid command")) << c.line;
        // Saving and restarting reads the stored text back line by line, so a line feed that had
        // slipped into a description would show now as a command of its own.
        copy_to_startup("running-config");
        restart();
        EXPECT_THAT(runs("show running-config\nshow vlan"), Not(HasSubstr(c.must_not_appear)))
            << c.line;
    }
    // Nor does the XML input document take it.
    const program_result_t xml =
        run_program({"qel", "-c", "terminal xml-input", "-c", "configure terminal", "-c",
                     "interface ethernet1/18", "-c", "description inj\nhostname evil"});
    EXPECT_EQ(xml.status, 1) << xml.output;
    EXPECT_THAT(xml.output, AllOf(HasSubstr("% Invalid command"), Not(HasSubstr("evil<"))));

    // A backslash before the line feed makes it a line that goes on, as in a file.
    const program_result_t joined =
        run_program({"qel", "-c", "configure terminal", "-c", "interface ethernet1/18", "-c",
                     "description a\\\nb"});
    EXPECT_EQ(joined.status, 0) << joined.output;
    // The backslash and the line feed both go and nothing takes their place, so `a` and `b` give
    // `ab`.
    EXPECT_THAT(sw.running_config(), HasSubstr("interface ethernet1/18\n description ab\n"));
}

/// Pieces of a line that goes on, and the value that they set.
struct pieces_t {
    // Without their line feeds. Each but the last ends in the backslash that joins it to the next.
    std::vector<std::string> lines;
    const char* value;
};

// Only one backslash at the end of a piece is taken away: `unc\` and `\\server\share` give
// `unc\\server\share`. A lone backslash adds nothing and goes on, an empty piece ends the line,
// and what would be special at the start of a line, such as `!!`, is plain text behind the first
// piece.
const pieces_t awkward_pieces[] = {
    {{"description unc\\", "\\\\server\\share"}, "unc\\\\server\\share"},
    {{"description a\\", "\\", "b"}, "ab"},
    {{"description do\\", "do it"}, "dodo it"},
    {{"description ab\\", "cd\\", ""}, "abcd"},
    {{"description ab\\", "!! not a comment"}, "ab!! not a comment"},
};

// Each reader fills a port of its own: 11 by `-c` arguments, 12 by `-f`, 13 by a script, 14 by a
// copy, and 15 and 16 by piped lines in a range. Every round overwrites the descriptions of the
// one before, so no port needs clearing.
TEST_F(continued_line, the_pieces_of_a_line_are_joined_alike_by_every_reader_and_in_a_range)
{
    const auto joined = [](const pieces_t& piece) {
        std::string text;
        for (const std::string& line : piece.lines)
            text += line + "\n";
        return text;
    };
    for (const pieces_t& piece : awkward_pieces) {
        const std::string lines = joined(piece);
        const std::string wanted = std::string(" description ") + piece.value + "\n";
        std::vector<std::string> argv = {"qel", "-c", "configure terminal", "-c",
                                         "interface ethernet1/11"};
        // No line feed stands between these arguments: the backslash alone has to carry the line
        // from one `-c` into the next.
        for (const std::string& line : piece.lines)
            argv.insert(argv.end(), {"-c", line});
        const program_result_t typed = run_program(argv);
        EXPECT_EQ(typed.status, 0) << lines << typed.output;
        sw.write("/bootflash/pieces", "interface ethernet1/12\n" + lines);
        const program_result_t file = run_program(
            {"qel", "-c", "configure terminal", "-f", cli_host_path("/bootflash/pieces")});
        EXPECT_EQ(file.status, 0) << lines << file.output;
        sw.write("/bootflash/script", "configure terminal\ninterface ethernet1/13\n" + lines);
        runs("run-script bootflash:script");
        sw.write("/bootflash/copied", "interface ethernet1/14\n" + lines);
        runs("copy /bootflash/copied running-config");
        configure("interface range ethernet1/15-16\n" + lines);

        const std::string listing = sw.running_config();
        for (int port = 11; port <= 16; ++port)
            EXPECT_THAT(listing,
                        HasSubstr("interface ethernet1/" + std::to_string(port) + "\n" + wanted))
                << lines << "ethernet1/" << port;
    }
}

TEST_F(continued_line, a_line_with_a_nul_byte_is_refused_whole_and_named_by_every_reader)
{
    using namespace std::string_literals;
    // The `s` suffix keeps the length of the literal, and with it the NUL bytes and what follows
    // them. Made from a plain character pointer, the string would end at `description a`.
    const std::string text = "interface ethernet1/20\n description a\0b\n"
                             "interface ethernet1/21\n description c\\\n d\0e\n"
                             " shutdown\nhostname after-nul\n"s;
    // Named by the line where its command begins.
    const auto check = [&](const std::string& output, const std::string& file, const char* how,
                           int first = 2) {
        const auto named = [&](int number) {
            return HasSubstr(file + ":" + std::to_string(number) +
                             ": invalid command, not applied: ");
        };
        // A replace names the lines of the difference that it applies.
        if (first > 0)
            EXPECT_THAT(output, AllOf(named(first), named(first + 2))) << how;
        else
            EXPECT_THAT(output,
                        AllOf(HasSubstr(file), HasSubstr(": invalid command, not applied: ")))
                << how;
        const std::string listing = sw.running_config();
        EXPECT_THAT(listing, AllOf(HasSubstr("hostname after-nul\n"),
                                   HasSubstr("interface ethernet1/21\n shutdown\n")))
            << how;
        // Not even the part before the NUL byte may be stored, such as `description a`.
        EXPECT_THAT(listing, Not(HasSubstr("description"))) << how;
        // Takes back what the text did set, so that the next reader has to set it again to pass.
        configure("no hostname\ninterface ethernet1/21\n no shutdown");
    };
    sw.write("/bootflash/nul", text);
    check(fails("copy /bootflash/nul running-config"), "/bootflash/nul", "copy");
    const program_result_t file =
        run_program({"qel", "-c", "configure terminal", "-f", cli_host_path("/bootflash/nul")});
    EXPECT_EQ(file.status, 1);
    check(file.output, cli_host_path("/bootflash/nul"), "-f");
    sw.write("/bootflash/script", "configure terminal\n" + text);
    const program_result_t script = sw.shell("run-script bootflash:script");
    check(script.output, "bootflash:/script", "run-script", 3);
    // Piped lines are as typed: each is a line of its own.
    const program_result_t piped = sw.shell("configure terminal\n" + text);
    EXPECT_EQ(piped.status, 1);
    EXPECT_THAT(piped.output,
                AllOf(HasSubstr("standard input:3: invalid command, not applied: "
                                "description\n"),
                      HasSubstr("standard input:6: invalid command, not applied: d\n")));
    check(piped.output, "standard input", "piped", 0);
    const program_result_t replaced = sw.shell("configure replace /bootflash/nul\nn");
    check(replaced.output, "/bootflash/nul", "replace", 0);
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, text);
    // The loader reports on the error stream, and its text has no line in front, so the numbers
    // are 2 and 4 again.
    check(run_program({"qelctl", "start"}).errors, CLI_STARTUP_CONFIG, "start-up load");
}

TEST_F(continued_line, a_refused_line_that_goes_on_is_named_by_its_first_line)
{
    const std::string text =
        "interface ethernet1/22\n description \\\n" + std::string(300, 'x') + "\nhostname after\n";
    sw.write("/bootflash/long", text);
    EXPECT_THAT(fails("copy /bootflash/long running-config"), HasSubstr("(2):"));
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, text);
    EXPECT_THAT(run_program({"qelctl", "start"}).errors,
                HasSubstr(std::string(CLI_STARTUP_CONFIG) + ":2: invalid command, not applied: "));
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname after\n"));
}

TEST_F(continued_line, the_pieces_of_a_refused_line_are_neither_named_nor_run_by_any_reader)
{
    // The second line would set the host name, were it taken for a command of its own.
    const std::string text = "interface ethernet1/23\n bogus \\\nhostname evil\n"
                             "hostname after\n";
    // Named once, where its command begins, and never by the line that goes on from it.
    const auto check = [&](const program_result_t& result, const std::string& named,
                           const char* how) {
        // Both streams are searched, as not every reader reports on the same one.
        const std::string output = result.output + result.errors;
        EXPECT_THAT(output, AllOf(HasSubstr(named), Not(HasSubstr(":3:")), Not(HasSubstr("(3)"))))
            << how;
        EXPECT_THAT(output, Not(HasSubstr("evil"))) << how << output;
        const std::string listing = sw.running_config();
        EXPECT_THAT(listing, AllOf(HasSubstr("hostname after\n"), Not(HasSubstr("evil")))) << how;
        // Otherwise `hostname after` could be left over from the reader before.
        configure("no hostname");
    };
    sw.write("/bootflash/refused", text);
    check(sw.shell("copy /bootflash/refused running-config"), "Invalid command(2)", "copy");
    check(
        run_program({"qel", "-c", "configure terminal", "-f", cli_host_path("/bootflash/refused")}),
        "% Invalid command", "-f");
    sw.write("/bootflash/script", "configure terminal\n" + text);
    check(sw.shell("run-script bootflash:script"), "% Invalid command", "run-script");
    sw.stop();
    sw.write(CLI_STARTUP_CONFIG, text);
    check(run_program({"qelctl", "start"}),
          std::string(CLI_STARTUP_CONFIG) + ":2:", "start-up load");
}

} // namespace
