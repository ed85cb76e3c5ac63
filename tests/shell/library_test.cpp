// The library as another host uses it: this process is the shell.
#include "cli_private/common/switches.h"
#include "cli_private/dispatch/line_aaa.h"
#include "cli_private/grammar/parse_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/builtins/where_commands.h"
#include "cli_tparser/help/program_completions.h"
#include "cli_tparser/output/xml_output.h"
#include "cli_tparser/session/peer.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "cli_tparser/shell_api/trace_ring.h"
#include "platform/aaa/aaa_rules.h"
#include "platform/aaa/identity.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/strangers.h"
#include "tests/support/test_switch.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

// Hosts the command library inside the test process and hands it lines directly, so the tests can
// read and set its global state, such as clic_g and the trace ring. The fixture starts a switch
// with these definitions, binds a service handle, initialises the library and registers the
// handlers; clic_cleanup ends that before the switch goes away. Lines go through run, which
// captures standard output and checks the result, or through the call that writes the output to a
// file. Since the state is shared by the whole process, the order of the lines within a test
// matters.
constexpr char definitions[] = R"cli(
mode-def "/exec/configure/batch" "%s(batch)" cached;
component clic;
command "probe";
    mode "/exec" "/exec/configure/batch";
    syntax "probe";
    keyword probe "Print the output format";
    attribute can-filter;
end;
command "enter";
    mode "/exec/configure";
    syntax "batch";
    keyword batch "Enter a cached mode";
    chmode "/exec/configure/batch";
end;
command "format_words";
    mode "/output";
    syntax "'|' { as-xml | as-xmlout | as-human | as-getnext }";
    keyword "|" "Pipe";
    keyword as-xml "Word" str-rep xml;
    keyword as-xmlout "Word" str-rep xmlout;
    keyword as-human "Word" str-rep human;
    keyword as-getnext "Word" str-rep getnext;
    attribute can-filter;
end;
)cli";

// Prints how it is being called, which lets the tests tell a check from an execution: in the
// cached mode below it sees reason 1 while the line is only verified and 2 when it is carried out.
int probe(_cli_data_t* data, void*)
{
    cli_cmd_printf(data, "reason %d, xml %d, next %d\n", data->args.integer_or(field::reason),
                   cmd_output_format_get(), data->args.integer_or(field::get_next));
    return CLI_OK;
}

// The members are built in the order of their declaration, so the switch is up before the handle
// is bound, and the handle is released before the switch ends.
class library : public testing::Test {
protected:
    void SetUp() override
    {
        qel_tamber_set_execution_mode(QEL_EXEC_BATCH, nullptr);
        const std::string user = aaa_user_name(geteuid());
        // A failed assertion here keeps the test body from running on a library that was not
        // initialised.
        ASSERT_EQ(qel_tamber_init(handle.get(), CMD_OUTPUT_TEXT, user.c_str(), "test", "none"), 0);
        cli_register_cmd("probe", probe, nullptr);
        cli_register_cmd_hook("probe");
        // The handler itself does nothing; the "chmode" of the definition names the mode to enter.
        cli_register_cmd(
            "enter", [](_cli_data_t*, void*) { return 0; }, nullptr);
    }
    // Runs while the handle and the switch still exist, as members are destroyed after it.
    void TearDown() override { clic_cleanup(); }

    // Returns what the line printed; the result code is checked here, so a caller names it only
    // when it expects something other than CLI_OK.
    static std::string run(const char* line, int expected = CLI_OK)
    {
        testing::internal::CaptureStdout();
        const int result = qel_tamber_exec_cmd(line);
        // The capture ends before the check, so that a failure message reaches the real output
        // instead of being swallowed.
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, expected) << line << ": " << output;
        return output;
    }

    test_switch_c the_switch{definitions};
    zeq_binding_c handle{ZEQ_SAP_ANY, "test"};
};

} // namespace

TEST_F(library, the_trace_ring_keeps_the_last_lines_with_their_outcome)
{
    // The 98 fillers and the long line take the entries 1 to 99. The mark for the next entry then
    // goes back to 1, not to 0.
    for (int i = 0; i < 98; ++i)
        run("! filler");
    const std::string long_line(100, 'x');
    run(long_line.c_str(), CLI_ERROR_TOK_NO_MATCH);
    const cli_history_entry_t& last = g_cli_history[99];
    EXPECT_EQ(last.status, '-');
    // An entry keeps 79 of the 100 characters; the line that was run is not affected by the cut.
    EXPECT_EQ(get_text_field(last.line), long_line.substr(0, 79));
    EXPECT_EQ(last.result, CLI_ERROR_TOK_NO_MATCH);
    // The status character and the text are read together: "<" and "next>" form the mark. The next
    // command overwrites it, with a blank as the status of success and without its leading
    // backslash.
    EXPECT_EQ(g_cli_history[1].status + std::string(g_cli_history[1].line), "<next>");

    run("\\where");
    EXPECT_EQ(g_cli_history[1].status + std::string(g_cli_history[1].line), " where");
}

TEST_F(library, a_captured_line_leaves_its_output_in_a_file_and_reports_the_mode)
{
    // The name holds the process number, so two hosts of the library do not share a file.
    const std::string file = text_format("/volatile/xmlout_%d", getpid());
    parse_state_c* state = nullptr;
    const auto capture = [&](const char* line) {
        return qel_tamber_exec_cmd_get_state(line, &state, nullptr, 1, nullptr, 1);
    };
    EXPECT_EQ(capture("do show privilege"), CLI_OK);
    EXPECT_EQ(the_switch.read(file), "Current privilege level is 15\n");
    // At the top level a captured "exit" reports success, whereas the same line through run ends
    // the session.
    EXPECT_EQ(capture("exit"), CLI_OK);
    EXPECT_EQ(capture("conf t"), CLI_OK);
    EXPECT_STREQ(state->mode, "/exec/configure");
    // Levels count from /exec as 1, so the configuration mode is 2.
    EXPECT_EQ(state->mode_level, 2);
    // The error text goes to the file as well, not just the output of commands that succeed.
    EXPECT_LT(capture("vlan nonsense"), 0);
    EXPECT_THAT(the_switch.read(file), HasSubstr("'^' marker"));

    // With the folder gone the output has nowhere to go. The line must then not run at all: after
    // the failed "end" the mode is still the configuration.
    std::filesystem::remove_all(cli_host_path("/volatile"));
    EXPECT_EQ(capture("end"), CLI_ERROR_CAPTURE);
    EXPECT_STREQ(qel_get_current_mode(), "/exec/configure");
}

TEST_F(library, a_captured_line_is_read_as_a_typed_one)
{
    const auto capture = [&](const char* line) {
        return qel_tamber_exec_cmd_get_state(line, nullptr, nullptr, 1, nullptr, 1);
    };
    // Sent as the switch lists them: the blank behind a final backslash only keeps the line from
    // going on; and a piece of a line that goes on is no "do".
    for (const char* line : {"configure terminal", "interface ethernet1/30", "description one\\ ",
                             "interface ethernet1/31", "description two\\", "do it", ""})
        EXPECT_GE(capture(line), CLI_OK) << line;
    // The continued line is joined without a blank, "two" and "do it" giving "twodo it". Had "do"
    // been taken as a prefix, the second piece would have run as a command.
    EXPECT_THAT(the_switch.running_config(),
                AllOf(HasSubstr("interface ethernet1/30\n description one\\ \n"),
                      HasSubstr("interface ethernet1/31\n description twodo it\n")));
}

TEST_F(library, a_captured_line_is_for_its_user_alone)
{
    // The check looks at the real file, so the path on the switch is turned into the one on the
    // host.
    const std::string file = cli_host_path(text_format("/volatile/xmlout_%d", getpid()));
    const auto capture = [&](const char* line) {
        return qel_tamber_exec_cmd_get_state(line, nullptr, nullptr, 1, nullptr, 1);
    };
    EXPECT_EQ(capture("show privilege"), CLI_OK);
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask keeps the permission bits together with the set-id and sticky bits, so none of
    // those may be set either.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    // Another user's file at the name, which anyone may read, or a link of theirs.
    std::filesystem::remove(file);
    the_switch.write(text_format("/volatile/xmlout_%d", getpid()), "", 0666);
    const uid_t stranger = unused_uid();
    ASSERT_EQ(chown(file.c_str(), stranger, stranger), 0);
    EXPECT_EQ(capture("show privilege"), CLI_ERROR_CAPTURE);
    // The refusal must come before anything is written: the other user's file stays empty.
    EXPECT_EQ(the_switch.read(text_format("/volatile/xmlout_%d", getpid())), "");
}

TEST_F(library, an_edited_file_takes_the_commands_and_the_switch_none)
{
    const std::string path = std::string(CLIC_CONFIG_DIR) + "/draft";
    // Without a file of that name nothing is loaded, and lines keep going to the switch.
    EXPECT_EQ(clic_g.load_config_file("draft"), 0);
    EXPECT_FALSE(clic_g.is_file_config());

    the_switch.write(path, "vlan 10\n  name old\n");
    ASSERT_EQ(clic_g.load_config_file("draft"), 1);
    // From here on the lines change the loaded file, not the switch.
    run("vlan 10 ; name new ; hostname draft");
    // A failed save must leave the edits in memory, because the next one writes them to the file
    // that was loaded.
    EXPECT_EQ(clic_g.save_nv_db("/nowhere/draft"), 0);
    EXPECT_EQ(clic_g.save_nv_db(), 1);
    EXPECT_THAT(the_switch.read(path), StartsWith("!\n! Last Changed: "));
    // The file is written afresh from the edited configuration: the two blanks before "name" have
    // become one and the old value is gone.
    EXPECT_THAT(the_switch.read(path), HasSubstr("vlan 10\n name new\n"));
    EXPECT_THAT(the_switch.read(path), EndsWith("!\nend\n"));
    EXPECT_THAT(the_switch.running_config(), Not(HasSubstr("draft")));

    // Entering the real configuration leaves the file behind, and the mode is the ordinary one.
    run("configure terminal");
    EXPECT_FALSE(clic_g.is_file_config());
    EXPECT_STREQ(qel_get_current_mode(), "/exec/configure");
    clic_g.exit_file();
    // Now the saved lines are run against the switch, so the host name that was missing there
    // before appears; afterwards the library is back in /exec.
    EXPECT_EQ(clic_g.dispatch_file(path.c_str()), 1);
    EXPECT_THAT(the_switch.running_config(), HasSubstr("hostname draft"));
    EXPECT_STREQ(qel_get_current_mode(), "/exec");
}

TEST_F(library, a_search_counts_also_what_does_not_fit)
{
    // Room for two words of three letters, each with its terminator.
    char entries[2][4] = {};
    cli_search_info_ search;
    cli_init_search_info(&search);
    // A search that was initialised but not filled in is refused.
    EXPECT_EQ(cli_search_command_list(&search), -1);
    search = {CLI_SEARCH_NEXT_TOKEN, 0, "line", "/exec/configure", 0, entries[0], 4, 2, 0, 0};
    EXPECT_EQ(cli_search_command_list(&search), 0);
    // Four words match, but only two fit. The count reports all four, so a caller can tell that
    // its buffer was too small.
    EXPECT_EQ(search.count, 4);
    for (const char* entry : entries)
        EXPECT_THAT(entry, testing::AnyOf(testing::StrEq("aux"), testing::StrEq("con"),
                                          testing::StrEq("ran"), testing::StrEq("vty")));
    search.mode = "/nowhere";
    EXPECT_EQ(cli_search_command_list(&search), -1);

    // Validation depends on the current mode: the line is unknown in /exec and accepted after
    // "conf t", where show commands are accepted as well.
    EXPECT_FALSE(clic_g.validate_command("hostname x"));
    run("conf t");
    EXPECT_TRUE(clic_g.validate_command("hostname x"));
    EXPECT_TRUE(clic_g.validate_command("show privilege"));
}

TEST_F(library, lines_for_a_peer_are_only_verified_here)
{
    // Static, because the lambda below captures nothing and could not reach a local variable
    // otherwise.
    static std::vector<std::string> sent;
    cli_send_yelt_fn = [](const char* line, const char*) { return sent.emplace_back(line), 0; };
    g_send_to_yelt = strdup("peer");
    EXPECT_EQ(run("disable"), "");
    // The level is still 15, so "disable" was sent to the peer and not carried out here.
    EXPECT_EQ(clic_g.user.privilege, 15);
    // Goes to the peer too. It ends the sending and not this session, and the pointer must be null
    // afterwards.
    run("exit");
    EXPECT_EQ(g_send_to_yelt, nullptr);

    // Holds for the next line alone; the last "exit" is therefore carried out here and ends the
    // session.
    g_send_to_yelt_once = strdup("peer");
    EXPECT_EQ(run("disable 2"), "debug: this time only, dont exec\n");
    EXPECT_THAT(sent, ElementsAre("disable", "exit", "disable 2"));
    run("exit", CLI_END_SESSION);
}

TEST_F(library, the_system_manager_gets_whole_commands)
{
    clic_g.user.aaa_authenticated = false;
    // The final backslash holds the line back, so there is no output yet; the next line completes
    // it to "show privilege".
    EXPECT_EQ(run("show \\"), "");
    EXPECT_EQ(run("privilege"), "Current privilege level is 15\n");
    EXPECT_THAT(run("show nonsense", CLI_ERROR_TOK_NO_MATCH), HasSubstr("'^' marker"));
}

TEST_F(library, a_range_collects_comments_for_its_next_command)
{
    clic_g.range.is_vty = true;
    // Lines that begin with two exclamation marks are kept, without the blank in front; the one
    // with a single mark is dropped. They are joined by newlines, with none at the end.
    run(" !! one");
    run("! ignored");
    run("!! two");
    EXPECT_EQ(clic_g.range.comments, "!! one\n!! two");
    // Control-Z leaves the range, although no command has used up its comments.
    control_z(0, 0);
    EXPECT_FALSE(clic_g.in_range_mode());
}

TEST_F(library, no_level_is_reached_beyond_what_the_user_is_granted)
{
    the_switch.write(AAA_RULES_FILE, "user nobody network-operator privilege 5\n");
    clic_g.user.name = "nobody";
    run("disable");
    // Without a number this asks for more than the 5 that the rules grant. It fails and the level
    // stays at 1, to which "disable" had lowered it.
    run("enable", CLI_ERROR);
    EXPECT_EQ(clic_g.user.privilege, 1);
    run("enable 5");
    // The name is set in the library's state directly, so no new login is needed to become another
    // user.
    clic_g.user.name = "root";
    clic_g.terminal.name = "/dev/com1";
    run("enable");
    EXPECT_EQ(clic_g.user.privilege, 15);
}

TEST_F(library, the_routing_context_can_be_shown_as_structured_output)
{
    run("routing-context vrf blue");
    // The handler is called without a command line, so its data is put together by hand from empty
    // arguments and an empty reply.
    const tlv_ptrs_c args;
    msg_c reply;
    _cli_data_t data{args, reply, 0, 0};
    testing::internal::CaptureStdout();
    EXPECT_EQ(clic_show_route_context(&data, &clic_g), CLI_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Current Route Context:blue\n");
    // Without the state of the shell the handler reports an error instead of reading through the
    // null pointer.
    EXPECT_EQ(clic_show_route_context(&data, nullptr), CLI_ERROR);
}

TEST_F(library, the_outcome_of_an_interface_wipe_out_goes_to_its_subscribers)
{
    const zeq_binding_c subscriber(ZEQ_SAP_ANY, "subscriber");
    ASSERT_GE(zeq_options_set(subscriber.get(), 7695, ZEQ_OPTION_SUBSCRIBE), 0);
    // The lists are filled by hand, as if a wipe-out had just ended with one failure and two
    // successes.
    g_dyn_failed_if_list = {7};
    g_dyn_success_if_list = {5, 6};
    process_intf_cfg_wipeout_response(handle.get());
    const auto message = zeq_receive(subscriber.get(), {.timeout = std::chrono::seconds(20)});
    ASSERT_TRUE(message);
    // The sizes 1 and 2 come before the interfaces, and then 5 and 6 of the successful list
    // precede 7 of the failed one.
    const uint32_t words[] = {0, 1, 2, 5, 6, 7};
    EXPECT_EQ(zeq_payload(message.get()), zeq_bytes(words));
}

TEST_F(library, format_words_hold_for_one_command_and_start_no_program)
{
    const std::string text = "reason 2, xml 0, next 0\n", xml = "reason 2, xml 1, next 0\n";
    // A file that cannot be loaded as a library: the command must report it and still run with
    // plain text.
    the_switch.write("/orva/lib/libkostrel.so", "no library");
    const std::string unopened = run("probe | as-xml");
    EXPECT_THAT(unopened, HasSubstr("library libkostrel.so could not be opened"));
    EXPECT_THAT(unopened, EndsWith(text));

    // Takes the place of the broken file under the same name, so the earlier failure must not be
    // remembered.
    the_switch.write("/orva/lib/libkostrel.so",
                     cli_read_file(cli_module_path("libstand_in_printer.so")).value());
    EXPECT_EQ(run("probe | as-xml | grep reason"), xml);
    EXPECT_EQ(run("probe"), text);
    // The later format word wins. The plain "probe" before it shows that the format of one line
    // does not carry over to the next.
    EXPECT_EQ(run("probe | as-xml | as-human"), text);
    // This format asks for a function by name, and the message says that it was not found.
    EXPECT_THAT(run("probe | as-xmlout"), HasSubstr("locate function print_tlv_in_bld_ver_xml"));
    EXPECT_EQ(run("probe | as-getnext"), "reason 2, xml 0, next 1\n");
    EXPECT_EQ(run("probe"), text);
}

TEST_F(library, a_cached_mode_verifies_its_lines_and_runs_them_when_it_is_left)
{
    run("conf t ; batch");
    // Verified at once: the handler runs with reason 1, and the line is held until the mode is
    // left.
    EXPECT_EQ(run("probe"), "reason 1, xml 0, next 0\n");
    ASSERT_NE(clic_g.cache_db(), nullptr);
    // Leaving the mode runs the held line, this time with reason 2; the cache must be gone after
    // that.
    EXPECT_EQ(run("exit"), "reason 2, xml 0, next 0\n");
    run("end");
    EXPECT_EQ(clic_g.cache_db(), nullptr);
}
