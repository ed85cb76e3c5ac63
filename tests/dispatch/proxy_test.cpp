// A dispatcher in this process, against the real server and the real demo component.
#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/common/host_util.h"
#include "cli_private/dispatch/line_aaa.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/system/root.h"
#include "tests/support/test_switch.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

constexpr char further_commands[] = R"(
component demo;
command "wipe_cmd"; mode "/exec/configure"; syntax "wipe"; keyword wipe "Wipe";
    proceed-on-yes "Sure?" default-to-no; end;
command "show_run_vlan_cmd"; mode "/exec"; syntax "show sections vlan";
    keyword show "Show"; keyword sections "Sections"; keyword vlan "VLANs";
    handler show-run sap 297; end;
)";

class session_dispatcher_c : public command_dispatcher_c {
public:
    using command_dispatcher_c::command_dispatcher_c;

    int send_command(parse_context_c& context, const char* line, command_token_data_c& command,
                     int reason, filter_c* filter) override
    {
        return proxy_command(context, line, command, reason, filter);
    }
};

class Proxy : public testing::Test {
protected:
    Proxy()
    {
        EXPECT_TRUE(cli_smalloc_open(segment_id::server));
        tirel_install_platform_interface_table();
        g_cli_config_mode = g_cli_config_batch_exec_bypass = 1;
        g_cli_log_all = 0;
        set_config_cmd_done_handler([](const char* record) { accounted.emplace_back(record); });
        dispatcher.init(cli_get_server());
        dispatcher.set_component_wait(true);
        dispatcher.set_config_mode();
    }

    int run(const char* line)
    {
        testing::internal::CaptureStdout();
        const int result = dispatcher.handle_command(line);
        output = testing::internal::GetCapturedStdout();
        return result;
    }

    const test_switch_c device{further_commands};
    match_c matcher;
    fake_recorder_c recorder;
    session_dispatcher_c dispatcher{matcher, recorder, true};
    std::string output;
    static inline lines_t accounted;
};

TEST_F(Proxy, ConfigurationReachesItsComponentTheListingAndTheAccounts)
{
    for (const char* line : {"hostname edge1", "vlan 10", "!! for guests", "name visitors"})
        ASSERT_EQ(run(line), CLI_OK) << line << output;
    EXPECT_THAT(accounted, ElementsAre("configure terminal ; hostname edge1 (SUCCESS)",
                                       "configure terminal ; vlan 10 (SUCCESS)",
                                       "configure terminal ; vlan 10 ; name visitors (SUCCESS)"));
    EXPECT_THAT(recorder.lines, IsEmpty());

    run("show vlan");
    EXPECT_THAT(output, testing::ContainsRegex("10 +visitors"));
    EXPECT_EQ(run("show sections vlan"), CLI_OK);
    EXPECT_EQ(output, "vlan 10\n!! for guests\n name visitors\n");
}

TEST_F(Proxy, NothingIsSentThatTheUserOrAnAgentRefuses)
{
    device.write("/tmp/answers", "n\n");
    ASSERT_TRUE(std::freopen(cli_host_path("/tmp/answers").c_str(), "r", stdin));
    EXPECT_EQ(run("wipe"), CLI_ERROR);
    EXPECT_THAT(output, HasSubstr("Sure?"));

    g_cmd_xml_info.intercept_callback = [](const char* line, const char* next, int, void*) {
        return int{std::string(line) + "|" + next == "hostname a|vlan 3"};
    };
    EXPECT_EQ(run("hostname a ; vlan 3"), CLI_ERROR_INTERCEPTED);
    EXPECT_THAT(device.running_config(), Not(testing::ContainsRegex("wipe|hostname a")));
}

TEST_F(Proxy, ADispatcherThatEditsAFileRecordsByItself)
{
    struct silent_matcher_c : match_c {
        int match_send(const char*, const char*, int, msg_c&, int, zeq_sap_t, filter_c*) override
        {
            return CLI_OK;
        }
    } silent;
    session_dispatcher_c editor(silent, recorder, true);
    editor.init(cli_get_server());
    editor.set_proxying(false);
    editor.set_config_mode();

    EXPECT_EQ(editor.handle_command("hostname draft"), CLI_OK);
    EXPECT_THAT(recorder.lines, ElementsAre("|ex|conf|hostname draft"));
    EXPECT_THAT(device.running_config(), Not(HasSubstr("draft")));
}

TEST_F(Proxy, SaysSoWhenTheComponentOrTheServerIsGone)
{
    cli_clock_set_speed(100);
    device.kill("demo");
    run("show vlan");
    EXPECT_EQ(output, "Note: DEMO process currently not running\n");
    EXPECT_EQ(run("hostname a"), CLI_ERROR_TIMEOUT);

    device.kill("clis");
    dispatcher.set_component_wait(false);
    EXPECT_EQ(run("hostname a"), CLI_ERROR_MSG_QUE);
    EXPECT_THAT(output, HasSubstr("couldn't communicate"));
}

} // namespace
