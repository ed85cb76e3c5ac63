// The shell without a terminal, and the ways in which it starts.
#include "cli_private/modes/server_state.h"
#include "platform/memory/segment.h"
#include "platform/runtime/component.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/test_component.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Runs the shell as a program, with lines from arguments, a file or standard input, and checks its
// exit status and what it prints. A failed line does not stop those after it, but the status stays
// 1 even if later lines succeed. Further tests hold filters, unwritable output, lines that a mode
// holds back and ranges with refusing members to the same rule. The last group changes what the
// shell meets as it starts: its nesting depth, a stopped server or another layout version.
TEST(script, goes_on_after_a_failed_line_and_says_so_in_its_status)
{
    const test_switch_c the_switch;
    const std::string privilege = "Current privilege level is 15\n";
    // Five spaces pass over "show ", so the marker points at the first letter of "nonsense".
    const std::string error = "show nonsense\n     ^\n% Invalid command at '^' marker.\n";
    // A carriage return, a comment, an empty line, a continued line and no final newline: the file
    // must still print the same as the two plain commands given with -c.
    the_switch.write("/tmp/lines", "show nonsense\r\n! a comment\n\nshow \\\n privilege");
    // The exit after the failed cd ends the script, so the privilege line must not be printed, and
    // the failure still gives status 1.
    the_switch.write("/bootflash/ends", "cd bootflash:nowhere ; exit\nshow privilege\n");
    // Input after exit is not run, so a bad line there leaves status 0, while a failure before
    // exit on the same line is kept as 1. The quit! row ends with 255 and skips the next -c, and a
    // stray argument gives 2.
    const struct {
        std::vector<std::string> argv;
        std::string input;
        int status;
        std::string output;
    } cases[] = {
        {{"qel", "-c", "show privilege"}, "", 0, privilege},
        {{"qel", "-c", "show nonsense", "-c", "show privilege"}, "", 1, error + privilege},
        {{"qel", "-f", cli_host_path("/tmp/lines")}, "", 1, error + privilege},
        {{"qel"}, "conf t\nvlan 5\nend\nshow privilege\nexit\nshow nonsense\n", 0, privilege},
        {{"qel"}, "show \\\n", 1, "% Incomplete command\n"},
        {{"qel"},
         "conf t\ninterface ethernet1/1\ndescription a \\\n b\nend\n"
         "show running-config interface ethernet1/1\n",
         0,
         "interface ethernet1/1\n description a b\n"},
        {{"qel", "-c", "disable 1 ; disable 2 ; enable"},
         "",
         1,
         "% New privilege level must be less than current privilege level\n"},
        {{"qel", "-c", "cd bootflash:nowhere ; exit"}, "", 1, "Invalid directory\n"},
        {{"qel"}, "cd bootflash:nowhere ; exit\nshow privilege\n", 1, "Invalid directory\n"},
        {{"qel", "-c", "show privilege ; exit"}, "", 0, privilege},
        {{"qel", "-c", "run-script bootflash:ends"}, "", 1, "Invalid directory\n"},
        // Nor is a command whose output cannot go where it was sent: it is not shown instead.
        {{"qel", "-c", "show privilege > volatile:none/out", "-c", "show privilege"},
         "",
         1,
         "Error: could not open temporary file /volatile/none/out (errno=2)\n" + privilege},
        {{"qel", "-c", "quit!", "-c", "show privilege"}, "", 255, ""},
        {{"qel", "-c", "__help__show privi"},
         "",
         0,
         "1privilege\tThe privilege level of this session\n\n"},
        {{"qel", "-f", "/nowhere"}, "", 1, ""},
        {{"qel", "stray"}, "", 2, ""},
    };
    for (const auto& [argv, input, status, output] : cases) {
        const auto result = run_program(argv, input);
        EXPECT_EQ(result.status, status) << argv.back() << input << result.errors;
        EXPECT_EQ(result.output, output) << argv.back() << input;
    }
}

TEST(script, a_filter_that_fails_fails_its_line_but_a_pattern_that_matches_nothing_does_not)
{
    const test_switch_c the_switch;
    // The session's own command, a component's and a handler library's.
    for (const std::string command : {"show privilege", "show running-config", "pwd"}) {
        // The first three patterns are malformed and give 1. The next three are valid and leave no
        // line to show, which still gives 0; the last chains three filters.
        for (const auto& [filter, status] : std::initializer_list<std::pair<std::string, int>>{
                 {"grep '['", 1},
                 {"egrep '('", 1},
                 {"include '['", 1},
                 {"grep nothing-like-this", 0},
                 {"include nothing-like-this", 0},
                 {"exclude .", 0},
                 {"grep invert-match x | head lines 1 | count", 0},
             }) {
            const std::string line = command + " | " + filter;
            const program_result_t result = run_program({"qel", "-c", line});
            EXPECT_EQ(result.status, status) << line;
            EXPECT_EQ(result.errors.find("grep: ") != std::string::npos, status != 0) << line;
        }
    }
}

TEST(script, a_question_to_a_component_that_is_not_running_fails_its_line)
{
    const test_switch_c the_switch;
    the_switch.kill("demo");
    // The note takes the place of the JSON and is not passed through the filter.
    const program_result_t result = run_program({"qel", "-c", "show vlan | json"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Note: DEMO process currently not running\n");
}

TEST(script, output_that_cannot_be_written_fails_the_script)
{
    const test_switch_c the_switch;
    // A component's reply, a built-in's text and a filter's.
    for (const char* line : {"show vlan", "show privilege", "show privilege | include level"}) {
        // Writes to /dev/full fail for lack of space. The line is passed as $1 so that sh does not
        // take the bar in it for a pipe, and exec makes the status that of the program itself.
        const program_result_t result = run_program(
            {"/bin/sh", "-c", "exec \"$0\" -c \"$1\" >/dev/full", program_path("qel"), line});
        EXPECT_EQ(result.status, 1) << line;
        EXPECT_THAT(result.errors, HasSubstr("No space left on device")) << line;
    }
}

TEST(script, a_limit_that_cannot_be_raised_is_said_beside_the_output)
{
    const test_switch_c the_switch;
    // Without a flag, ulimit lowers the hard limit along with the soft one, so the program cannot
    // raise its stack again. Its output must be the privilege line alone, which leaves any remark
    // about the limit to the errors.
    const program_result_t result = run_program(
        {"/bin/sh", "-c", "ulimit -s 512 && exec \"$0\" -c 'show privilege'", program_path("qel")});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "Current privilege level is 15\n");
}

TEST(script, what_a_mode_holds_back_is_sent_when_the_input_ends)
{
    const test_switch_c the_switch;
    // The input ends inside the VLAN mode with the name still held back; without a last send at
    // that point it would be lost.
    EXPECT_EQ(the_switch.shell("conf t\nvlan 7\nname last\n").status, 0);
    EXPECT_THAT(the_switch.running_config(), HasSubstr("name last"));
    EXPECT_THAT(the_switch.read("/var/log/accounting.log"), HasSubstr("vlan 7"));
}

TEST(script, a_held_back_line_that_is_refused_fails_the_script)
{
    const test_switch_c the_switch;
    // The command parses, but nothing here registers a handler for it. The file is written before
    // the restart so that the server comes up with it in place.
    the_switch.write("/orva/etc/cli/test.cli", R"(component clis;
command "without_handler"; mode "/exec/configure/vlan"; syntax "odd"; keyword odd "Odd"; end;
)");
    the_switch.stop();
    the_switch.start();
    // The refusal comes only when the held lines are sent: at the end of input, on end, or on
    // entering another VLAN. In the last case the lines that follow do not clear the failure.
    for (const std::string ending : {"", "end\n", "vlan 3\nname b\n"})
        EXPECT_EQ(the_switch.shell("conf t\nvlan 2\nodd\n" + ending).status, 1) << ending;
    the_switch.write("/volatile/lines", "vlan 2\nodd\nvlan 3\nname b\n");
    EXPECT_EQ(the_switch.shell("copy /volatile/lines running-config").status, 1);
}

TEST(script, a_line_that_fails_for_some_members_fails_the_script_and_the_file)
{
    const test_switch_c the_switch(R"(component picky;
command "mark"; mode "/exec/configure/vlan"; syntax "mark"; keyword mark "Mark"; end;
command "mark"; mode "/exec/configure/if-common"; syntax "mark"; keyword mark "Mark"; end;)");
    // Refuses the middle member of each range used below, VLAN 3 of 2-4 and ethernet1/2 of 1/1-3,
    // and accepts the others, so every case is a partial failure. The key of the mode tells which
    // kind of member the command is for.
    const auto mark = [](_cli_data_t* data, void*) -> int {
        const tlv_c* vlan = data->args.find("/exec/configure:<vlan-id-create-delete>");
        const tlv_c* port = data->args.find("/exec/configure:<interface>");
        if (vlan && vlan->to_string() == "3")
            return cli_cmd_error(data, "Not VLAN 3");
        if (port && port->to_string() == "ethernet1/2")
            return cli_cmd_error(data, "Not this port");
        return CLI_OK;
    };
    const test_component_c picky(
        the_switch, "picky", [&] { cli_register_cmd("mark", mark, nullptr); }, "/tmp/ready");
    ASSERT_TRUE(picky.wait_until_ready());

    // VLAN lines are held back and sent as a batch; interface lines go one member at a time.
    the_switch.write("/volatile/vlans", "vlan 2-4\nmark\n");
    // A script needs its own conf t, while lines copied to running-config are already taken as
    // configuration.
    the_switch.write("/bootflash/vlans", "conf t\nvlan 2-4\nmark\nend\n");
    the_switch.write("/volatile/ports", "interface ethernet1/1-3\nmark\n");
    const std::pair<const char*, const char*> cases[] = {
        {"conf t\nvlan 2-4\nmark\nend\n", "Not VLAN 3"},
        {"copy /volatile/vlans running-config\n", "Not VLAN 3"},
        {"run-script bootflash:vlans\n", "Not VLAN 3"},
        {"conf t ; vlan 2-4 ; mark ; end ; exit\n", "Not VLAN 3"},
        {"conf t\ninterface ethernet1/1-3\nmark\nend\n", "Not this port"},
        {"copy /volatile/ports running-config\n", "Not this port"},
    };
    for (const auto& [lines, message] : cases) {
        const program_result_t result = the_switch.shell(lines);
        EXPECT_EQ(result.status, 1) << lines;
        EXPECT_THAT(result.output + result.errors, HasSubstr(message)) << lines;
    }
}

TEST(start_up, nested_shells_count_their_depth)
{
    const test_switch_c the_switch;
    // The shell adds itself to the level it inherits: 14 makes 15 and stays quiet, 15 makes 16 and
    // warns. One more than 2147483647 would overflow a 32-bit int, and the count shown is held at
    // 99999999.
    const auto output_at = [&](const char* level) {
        setenv("CLIC_LEVEL", level, 1);
        return the_switch.shell("").output;
    };
    EXPECT_EQ(output_at("14"), "");
    EXPECT_EQ(output_at("15"), "% clic: WARNING: Too many cli shells opened 16\n");
    EXPECT_THAT(output_at("2147483647"), HasSubstr("opened 99999999\n"));
}

TEST(start_up, without_a_server_the_shell_gives_up_unless_forced)
{
    const test_switch_c the_switch;
    the_switch.stop();
    setenv("QEL_CLOCK_SPEED", "100", 1);
    const std::string waiting =
        "System coming up. Please wait..\nCouldn't open shared segment for cli server\n";
    auto result = the_switch.shell("show privilege\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, waiting);

    // The shell still waits and prints the same two lines first, then loads a tree itself and runs
    // the command.
    the_switch.set("forced-mode", "yes");
    result = the_switch.shell("show privilege\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_THAT(result.output,
                StartsWith(waiting + "Loading parse tree (SUP). Please be patient...\n"));
    EXPECT_THAT(result.output, HasSubstr("level is 15"));
}

TEST(start_up, a_server_of_another_layout_stops_the_shell_with_both_versions)
{
    const test_switch_c the_switch;
    ASSERT_TRUE(cli_smalloc_open(segment_id::server));
    const auto* state = static_cast<const uint32_t*>(cli_get_fixed_data());
    ASSERT_EQ(*state, CLIS_LAYOUT_VERSION);
    // An address in the mapped segment less its base gives the offset in the segment's file. It is
    // worked out before the close, after which the state must not be read.
    const off_t at = reinterpret_cast<uintptr_t>(state) - CLI_SEGMENT_BASE;
    cli_smalloc_close();

    const unique_fd_c segment(
        open(cli_host_path(CLI_SERVER_SEGMENT_PATH).c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(segment);
    // Overwrites only the four bytes of the version and leaves the rest of the segment as the
    // server made it.
    const auto set_version = [&](uint32_t version) {
        ASSERT_EQ(pwrite(segment.get(), &version, sizeof version, at), sizeof version);
    };
    // One below and one above: the shell wants the same version, not a minimum.
    for (const uint32_t version : {CLIS_LAYOUT_VERSION - 1, CLIS_LAYOUT_VERSION + 1}) {
        set_version(version);
        const auto result = the_switch.shell("show privilege\n");
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.output,
                  text_format("%% Version mismatch, clis version %u clic version %u\n", version,
                              CLIS_LAYOUT_VERSION));
    }
    // With the right number back, the same server is accepted, so the refusals came from the
    // version alone.
    set_version(CLIS_LAYOUT_VERSION);
    EXPECT_EQ(the_switch.shell("show privilege\n").status, 0);
}

TEST(start_up, line_cards_share_their_trees_and_a_private_tree_is_built_anew)
{
    const test_switch_c the_switch;
    the_switch.stop();
    const std::string privilege = "Current privilege level is 15\n";
    const auto output_of = [](const char* kind) {
        return run_program({"qel", kind, "-c", "show privilege"}).output;
    };
    // The order matters: the first run builds the tree, and the second prints no loading line
    // because it finds that tree ready. A private tree is loaded even then.
    EXPECT_EQ(output_of("--line-card"),
              "Loading parse tree (LC). Please be patient...\n" + privilege);
    EXPECT_EQ(output_of("--line-card"), privilege);
    EXPECT_EQ(output_of("--private-tree"),
              "Loading parse tree. Please be patient...\n" + privilege);
}
