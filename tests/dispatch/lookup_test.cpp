#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/command_aliases.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/grammar/parse_state.h"
#include "platform/runtime/cmd_frontend.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using Lookup = dispatcher_fixture_c;

TEST_F(Lookup, PutsACaretUnderTheMistakeBehindThePrompt)
{
    ASSERT_STREQ(dispatcher.get_prompt({.host_name = "sw"}), "sw# ");
    const struct {
        const char* line;
        int result;
        const char* output;
    } cases[] = {
        {"show zzz", CLI_ERROR_TOK_NO_MATCH, "         ^\n% Invalid command at '^' marker.\n"},
        {"show v", CLI_ERROR_AMBIGUOUS_COMMAND,
         "          ^\n% Ambiguous command at '^' marker.\n"},
        {"show", CLI_ERROR_INCOMPLETE_COMMAND, "        ^\n% Incomplete command at '^' marker.\n"},
        {"show vlan | zzz", CLI_ERROR_TOK_NO_MATCH,
         "                ^\n% Invalid command at '^' marker.\n"},
        {"show vlan\031x", CLI_ERROR_INVALID_COMMAND,
         "             ^\n% Invalid command at '^' marker.\n"},
    };
    for (const auto& [line, result, text] : cases) {
        EXPECT_EQ(run(line), result) << line;
        EXPECT_EQ(output, text) << line;
        EXPECT_EQ(parse_state_c::get_ginstance()->error, result);
    }

    dispatcher.set_typed_input(false);
    run("show v");
    EXPECT_EQ(output, "show v\n      ^\n% Ambiguous command at '^' marker.\n");
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(Lookup, ADispatcherWithoutAUserLogsOnlyTheFirstWordOfABadLine)
{
    command_dispatcher_c quiet(components, recorder, false);
    EXPECT_EQ(quiet.handle_command("show vlan"), CLI_ERROR_CLI_SERVER_COMMUNICATION);
    quiet.init(&server);
    EXPECT_EQ(printed_by([&] { quiet.handle_command("usrname bob password hunter2"); }), "");
    EXPECT_TRUE(history_has("usrname"));
    EXPECT_FALSE(history_has("hunter2"));
}

TEST_F(Lookup, AFailedCommandIsExplainedByItsCode)
{
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {CLI_OK, ""},
        {CLI_OK_SOME_FAILED, ""},
        {CLI_ERROR, ""},
        {CLI_ERROR_LINE_TOO_LONG, "% cli: command line too long\n"},
        {CLI_ERROR_CANT_OPEN_MSG_QUE, "% cli: DEMO not configured/enabled\n"},
        {CLI_ERROR_MSG_QUE, "% cli: couldn't communicate with DEMO, possibly not running\n"},
        {CLI_ERROR_INTERRUPTED, "% cli: command canceled\n"},
        {CLI_ERROR_AMBIGUOUS_COMMAND, "% cli: show x is ambiguous\n"},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(printed_by([&] { dispatcher.output_error("demo", "show x", code); }), message)
            << code;

    parse_context_c ended(&server);
    EXPECT_EQ(printed_by([&] { dispatcher.print_error(ended, "show"); }), "% Incomplete command\n");
    command_dispatcher_c quiet(components, recorder, false);
    EXPECT_EQ(printed_by([&] { quiet.print_error(ended, "show"); }), "");
    EXPECT_TRUE(history_has("dis:  % Incomplete command\n"));
}

TEST_F(Lookup, SearchesOutwardUnlessTheModeForbidsIt)
{
    load(R"-(mode-def "/exec/configure/cell" "%s(cell)" confined;)-");
    configuration("cell", R"(chmode "/exec/configure/cell")");
    command("hostname <name>", R"(string <name> "Name")", CLI_VLAN_MODE);
    prepare({"configure", "vlan 5"});

    EXPECT_EQ(run("hostname inner"), CLI_OK);
    EXPECT_THAT(recorder.lines, ElementsAre("|ex|conf|vlan 5|hostname inner"));
    {
        const scoped_value_c sticky(g_cli_sticky_mode, 1);
        EXPECT_LT(run("show vlan"), 0);
        EXPECT_EQ(run("exit"), CLI_OK);
    }

    prepare({"cell"});
    EXPECT_LT(run("vlan 6"), 0);
    EXPECT_EQ(run("show vlan"), CLI_OK);
    dispatcher.set_typed_input(false);
    EXPECT_EQ(run("vlan 6"), CLI_OK);
}

TEST_F(Lookup, APeerGetsEveryGlobalCommandButLeaving)
{
    command("where", "", mode_path::global);
    char peer[] = "leaf1";
    const scoped_value_c managing(g_send_to_yelt, peer);
    EXPECT_LT(run("where"), 0);
    EXPECT_EQ(run("end"), CLI_OK);
}

TEST_F(Lookup, ANoFormMayRepeatTheValuesOfItsCommand)
{
    configuration("mtu <n> [strict] | no mtu", R"(integer <n> "Bytes" 1 9000)");
    configuration("inspect <n> | no inspect", R"(integer <n> "Rule" 1 9)");
    prepare({"configure"});

    EXPECT_EQ(run("no mtu 1500 strict"), CLI_OK) << output;
    EXPECT_THAT(components.take(), ElementsAre("demo: no mtu"));
    EXPECT_LT(run("no mtu 99999"), 0);
    EXPECT_LT(run("no inspect 3"), 0);
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(Lookup, JoinsContinuedLinesAndKeepsCommentsForTheNextCommand)
{
    prepare({"configure", "", "  ! remark", "!! why", "!! and when"});
    EXPECT_EQ(run("hostname \\"), CLI_OK_COMMAND_CONTINUE);
    EXPECT_EQ(output, "");
    EXPECT_EQ(run("edge1"), CLI_OK) << output;

    EXPECT_EQ(run("hostname edge2 \\"), CLI_OK_COMMAND_CONTINUE);
    EXPECT_EQ(run(""), CLI_OK) << output;

    run("!! dropped");
    EXPECT_EQ(run("vlan \\"), CLI_OK_COMMAND_CONTINUE);
    EXPECT_LT(run("many"), 0);
    EXPECT_EQ(run("hostname edge3"), CLI_OK);
    EXPECT_THAT(recorder.lines, ElementsAre("|ex|conf|hostname edge1 [!! why\n!! and when]",
                                            "|ex|conf|hostname edge2", "|ex|conf|hostname edge3"));
}

TEST_F(Lookup, ARollbackFindsAPortsCommandsInItsOtherModes)
{
    prepare({"configure", "interface ethernet1/1"});
    EXPECT_LT(run("switchport mode trunk"), 0);
    g_load_file_from_rollback = 1;
    EXPECT_EQ(run("switchport mode trunk"), CLI_OK);

    dispatcher.get_mode_stack().set_mode_name("/exec/configure/if-ethernet-m");
    g_rollback_command = 1;
    EXPECT_EQ(run("no such command"), CLI_OK);
    EXPECT_EQ(output, "");
}

TEST_F(Lookup, ALoaderRecordsLinesWithoutRunningThem)
{
    static std::string reported;
    dispatcher.set_error_context(&reported);
    dispatcher.set_acfg_callback([](void* into, string_c message, int*, string_c line) {
        static_cast<std::string*>(into)->append(message).append(line);
    });
    recorder.record_only = true;
    dispatcher.set_config_mode();

    for (const char* line : {"interface Ethernet1/1", "  switchport mode trunk",
                             "description to core, rack 2", "bogus", "vlan 5"})
        run(line);
    EXPECT_THAT(recorder.lines,
                ElementsAre("|ex|conf|interface ethernet1/1",
                            "|ex|conf|interface ethernet1/1|switchport mode trunk",
                            "|ex|conf|interface ethernet1/1|description to core, rack 2",
                            "|ex|conf|vlan 5"));
    EXPECT_EQ(reported, "Command : bogus, parse error : -16, mode : "
                        "/exec/configure/if-ethernet-switch\nbogus\n");
    EXPECT_THAT(components.sent, IsEmpty());
    EXPECT_THAT(accounted, IsEmpty());
}

TEST_F(Lookup, AFileGoesOnAfterABadLineButNotAfterEndOrAnInterrupt)
{
    const auto run_file = [&](std::string_view text) {
        root.write("/bootflash/lines", text);
        int accepted = 0;
        output = printed_by(
            [&] { accepted = dispatcher.dispatch_file("/bootflash/lines", "admin", &server); });
        return accepted;
    };
    EXPECT_EQ(dispatcher.dispatch_file("/bootflash/none", "admin", &server), 0);

    EXPECT_EQ(run_file("hostname a\nvlan 5\nbogus\nname b\nend\nhostname c\n"), 0);
    EXPECT_THAT(output, HasSubstr("Invalid command(3): vlan 5\n bogus\n"));
    EXPECT_THAT(components.take(),
                ElementsAre("demo: hostname a", "demo: vlan 5", "demo: name b", "demo: end"));

    EXPECT_EQ(run_file("vlan 6\nname last"), 1);
    EXPECT_EQ(components.take().back(), "demo: name last");
    EXPECT_EQ(mode(), mode_path::configure);
    EXPECT_TRUE(dispatcher.get_typed_input());

    components.answer = [](auto&, auto&) { return CLI_ERROR_INTERRUPTED; };
    EXPECT_EQ(run_file("hostname a\nhostname b\n"), 0);
    EXPECT_THAT(components.take(), ElementsAre("demo: hostname a"));
}

TEST_F(Lookup, AnAliasStandsForItsLines)
{
    alias_map_ptrs_c maps;
    alias_map_ptrs_c abbreviations;
    alias_map_ptrs_c whole_lines;
    maps.add_map_item("status", "show version");
    maps.add_map_item("status", "show vlan")->privilege = 1;
    maps.add_map_item("wipe", "write erase")->privilege = 15;
    maps.add_map_item("write memory", "copy running-config startup-config")->privilege = 1;
    maps.add_map_item("showrun", "show running-config local")->privilege = 1;
    abbreviations.add_map_item("status", "");
    whole_lines.add_map_item("write", "");

    parse_context_c session;
    session.privilege = 14;
    session.lists = {
        .alias_maps = &maps, .abbreviation_aliases = &abbreviations, .line_aliases = &whole_lines};
    const std::pair<const char*, lines_t> cases[] = {
        {" STA  | grep x", {"show version", "show vlan | grep x"}},
        {"wipe", {"wipe"}},
        {"write memory", {"copy running-config startup-config"}},
        {"write other", {"write other"}},
        {"showrun", {"show running-config"}},
        {"", {""}},
    };
    for (const auto& [line, expected] : cases) {
        string_array_c lines;
        cli_expand_cmd_alias(session, &dispatcher, lines, line, true);
        EXPECT_EQ(lines_t(lines.begin(), lines.end()), expected) << line;
    }
}

} // namespace
