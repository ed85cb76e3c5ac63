#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/component_lookup.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/component.h"
#include "platform/system/control_c.h"
#include "platform/values/text.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class Sending : public dispatcher_fixture_c {
protected:
    static pid_t ended_process()
    {
        child_process_c child([] { return 0; });
        const pid_t pid = child.pid();
        child.wait();
        return pid;
    }

    void answer_all(int result)
    {
        components.answer = [result](auto&, auto&) { return result; };
    }
};

TEST_F(Sending, AMessageHoldsTheCommandItsModesAndTheSession)
{
    command("mtu <n>", R"(integer <n> "Bytes" 1 9000; timeout 40; cmd_data "jumbo")",
            CLI_VLAN_MODE);
    set_text_field(g_cli_user_name, "ada");
    dispatcher.get_msg_xtra().add(field::tty_name, "/dev/pts/3");
    components.answer = [](const auto& message, msg_c& reply) {
        const uint32_t data = 77;
        if (message.handler == "vlan")
            reply.set(tlv_type::opaque, field::mode_session_data, &data, sizeof data);
        return CLI_OK;
    };
    prepare({"configure", "vlan 5"});

    ASSERT_EQ(run("mt 1500"), CLI_OK);
    const msg_c& fields = components.sent.at(0).fields;
    const std::pair<std::string_view, const char*> expected[] = {
        {field::fq_parent, "|ex|conf|vlan 5"},
        {field::fq_command, "|ex|conf|vlan 5|mtu 1500"},
        {field::command_line, "mtu 1500"},
        {field::mode, CLI_VLAN_MODE},
        {field::session_username, "ada"},
        {field::session_privilege, "15"},
        {field::component, "demo"},
        {field::command_data, "jumbo"},
        {field::tty_name, "/dev/pts/3"},
        {field::command, "mtu"},
        {field::reason, "2"},
        {"/exec/configure:<id>", "5"},
        {"<n>", "1500"},
    };
    for (const auto& [label, value] : expected) {
        ASSERT_TRUE(fields.find(label)) << label;
        EXPECT_EQ(readable(fields.find(label)->to_string()), value) << label;
    }
    EXPECT_EQ(*fields.find(field::mode_session_data)->as<uint32_t>(), 77U);
    EXPECT_FALSE(fields.find(field::is_transient) || fields.find(field::is_rollback));
    EXPECT_EQ(fields.timeout(), 40);
}

TEST_F(Sending, TheResultDecidesWhatIsPrintedRecordedAndAccounted)
{
    const struct {
        int result;
        const char* output;
        size_t recorded;
        const char* outcome;
    } cases[] = {
        {CLI_OK, "", 1, "(SUCCESS)"},
        {CLI_OK_DONT_RECORD, "", 0, "(SUCCESS)"},
        {CLI_ERROR, "", 0, "(FAILURE)"},
        {CLI_ERROR_MSG_QUE, "% cli: couldn't communicate with DEMO, possibly not running\n", 0,
         "(FAILURE)"},
        {CLI_ERROR_CANT_OPEN_MSG_QUE, "% cli: DEMO not configured/enabled\n", 0, "(FAILURE)"},
        {CLI_ERROR_INTERRUPTED, "% cli: command canceled\n", 0, "(FAILURE)"},
        {CLI_ERROR_TIMEOUT, "% cli: name a timed out\n", 0, "(FAILURE)"},
        {CLI_ERROR_BACK_TO_CONFIG, "", 0, "(FAILURE)"},
    };
    for (const auto& [result, text, recorded, outcome] : cases) {
        answer_all(CLI_OK);
        prepare({"configure", "vlan 5"});
        answer_all(result);
        EXPECT_EQ(run("name a"), result);
        EXPECT_EQ(output, text);
        EXPECT_EQ(recorder.lines.size(), recorded) << result;
        EXPECT_THAT(accounted, ElementsAre(testing::EndsWith(outcome))) << result;
        EXPECT_EQ(mode(),
                  result == CLI_ERROR_BACK_TO_CONFIG ? mode_path::configure : CLI_VLAN_MODE);
    }
}

TEST_F(Sending, AComponentMayRewordTheLineOrExplainItsRefusal)
{
    prepare({"configure"});
    components.answer = [](const auto& message, msg_c& reply) {
        reply.set(field::command_line, "vlan 100");
        reply.set(field::error_string, "name taken");
        return message.handler == "vlan" ? CLI_OK : CLI_ERROR;
    };
    run("vlan 1");
    EXPECT_THAT(recorder.lines, ElementsAre("|ex|conf|vlan 100"));
    EXPECT_EQ(readable(dispatcher.get_mode_fq_cmd()), "|ex|conf|vlan 100");
    dispatcher.handle_command("name a");
    EXPECT_EQ(dispatcher.get_error_text(), "name taken");
}

TEST_F(Sending, GoesToTheNamedInstanceOrToAllThatLive)
{
    command("show pool [<tag>]", R"(string <tag> "Instance"; component_tag <tag>)", mode_path::exec,
            "pool");
    add_instance("pool", "a");
    add_instance("pool", "b");
    add_instance("other", "c");
    add_instance("pool", "d");

    lines_t last_replies;
    g_cmd_xml_info.request = &last_replies;
    components.answer = [&](const auto& message, msg_c&) {
        if (g_cmd_xml_info.flags & CMD_XML_LAST_REPLY)
            last_replies.push_back(message.full_name);
        return message.full_name == "pool-a" ? CLI_ERROR : CLI_OK;
    };
    EXPECT_EQ(run("show pool"), CLI_OK);
    EXPECT_THAT(components.take(),
                ElementsAre("pool-a: show pool", "pool-b: show pool", "pool-d: show pool"));
    EXPECT_THAT(last_replies, ElementsAre("pool-d"));

    run("show pool b");
    EXPECT_STREQ(components.sent.at(0).fields.string_or(field::tag), "b");
    EXPECT_THAT(components.take(), ElementsAre("pool-b: show pool b"));
    run("show pool z");
    EXPECT_EQ(output, "Note: POOL-Z process currently not running\n");
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(Sending, RoutingCommandsGoToTheInstanceOfTheirModeOrInterface)
{
    configuration("router ospf <n>",
                  R"(integer <n> "Instance" 1 9; chmode "/exec/configure/router")");
    command("area", "", "/exec/configure/router", "ospf");
    command("cost", "", "/exec/configure/if-routing", "ospf");
    add_instance("ospf", "1", 1);
    add_instance("ospf", "2", 2);
    im_set_extension(if_index_from_name("ethernet1/1"), 2, true);

    prepare({"configure", "router ospf 2"});
    run("area");
    EXPECT_THAT(components.take(), ElementsAre("ospf-2: area"));
    prepare({"interface ethernet1/1"});
    run("cost");
    EXPECT_THAT(components.take(), ElementsAre("ospf-2: cost"));

    prepare({"interface ethernet1/2"});
    EXPECT_EQ(run("cost"), CLI_OK);
    EXPECT_THAT(components.sent, IsEmpty());
    EXPECT_THAT(recorder.lines, ElementsAre("|ex|conf|interface ethernet1/2|cost"));
}

TEST_F(Sending, OnlyConfigurationWaitsForAComponentThatIsNotUp)
{
    command("show late", "", mode_path::exec, "late");
    command("late", "", mode_path::configure, "late");
    add_instance("late", "", 0, ended_process());
    prepare({"configure"});
    cli_clock_set_speed(1000);

    // What it is configured keeps for it; a question gets no answer, and fails.
    const auto seconds_of = [&](const char* line) {
        const cli_duration_t start = cli_clock_now();
        EXPECT_EQ(run(line),
                  std::string_view(line).starts_with("show") ? CLI_ERROR_DEAD_COMPONENT : CLI_OK);
        EXPECT_EQ(output, "Note: LATE process currently not running\n");
        return (cli_clock_now() - start) / std::chrono::seconds(1);
    };
    EXPECT_GE(seconds_of("late"), 30);
    EXPECT_THAT(recorder.lines, ElementsAre("|ex|conf|late"));

    cli_clock_set_speed(1);
    EXPECT_LT(seconds_of("show late"), 3);
    cmd_control_c_raise();
    EXPECT_LT(seconds_of("late"), 3);
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(Sending, EachLiveInstanceOfANotifieeGetsACopy)
{
    configuration("domain", R"(notifiees "dns" "log")");
    add_instance("dns", "1");
    add_instance("dns", "2", 0, ended_process());
    add_instance("dns", "3");
    add_instance("log");
    prepare({"configure"});

    run("domain");
    EXPECT_EQ(components.sent.back().reason, CLI_REASON_NOTIFY);
    EXPECT_THAT(components.take(),
                ElementsAre("demo: domain", "dns-3: domain", "dns-1: domain", "log: domain"));
    answer_all(CLI_ERROR);
    run("domain");
    EXPECT_THAT(components.take(), ElementsAre("demo: domain"));
}

TEST_F(Sending, ADispatcherForOneComponentOnlyFollowsTheOthersCommands)
{
    components.set_name("dns");
    prepare({});
    EXPECT_EQ(run("configure"), CLI_OK);
    EXPECT_EQ(run("vlan 5"), CLI_OK);
    EXPECT_EQ(mode(), CLI_VLAN_MODE);
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(Sending, TheShellsOwnCommandsRunInItsProcess)
{
    command("greet <who>", R"(string <who> "Name")", mode_path::exec, "clic");
    command("orphan", "", mode_path::exec, "clic");
    cli_register_cmd(
        "greet",
        [](_cli_data_t* data, void*) {
            cli_cmd_printf(data, "hello %s\n", data->args.string_or("<who>"));
            return int{CLI_OK};
        },
        nullptr);

    EXPECT_EQ(run("greet ada"), CLI_OK);
    EXPECT_EQ(output, "hello ada\n");
    EXPECT_EQ(run("orphan"), CLI_ERROR_COMMAND_NAME_NOT_FOUND);
    EXPECT_THAT(output, HasSubstr("has no handler"));
}

TEST_F(Sending, AQuestionIsAskedOnceWhateverTheRoad)
{
    configuration("[no] erase <n>", R"(integer <n> "Bank" 1 9; sync-feature 3;
        proceed-on-yes "Erase bank <n>?" yes-form-only; attribute warn-during-issu)");
    prepare({"configure", "no erase 4"});

    answer_with("n\n");
    EXPECT_EQ(run("erase 4"), CLI_ERROR);
    EXPECT_THAT(output, HasSubstr("Erase bank 4?"));
    EXPECT_THAT(components.sent, IsEmpty());

    // A second round of questions would get the refusal.
    g_cli_user_mode = 2;
    answer_with("y\ny\nn\n");
    EXPECT_EQ(run("erase 4"), CLI_OK);
    EXPECT_THAT(output, HasSubstr("might affect the software upgrade"));
    EXPECT_EQ(run("erase 4"), CLI_ERROR);
    EXPECT_THAT(components.take(), ElementsAre("demo: erase 4"));
}

TEST_F(Sending, DebugCommandsAreKeptForTheirTerminal)
{
    command("[no] debug {arp | ip}");
    dispatcher.get_msg_xtra().add(field::tty_name, "pts/1");
    prepare({"debug arp", "debug ip", "no debug arp", "show vlan"});

    lines_t kept;
    const auto keep = [](const char* line, void* into) {
        static_cast<lines_t*>(into)->emplace_back(line);
    };
    cli_for_each_debug_cmd("pts/1", keep, &kept);
    cli_for_each_debug_cmd("pts/2", keep, &kept);
    EXPECT_THAT(kept, ElementsAre("debug ip"));
}

} // namespace
