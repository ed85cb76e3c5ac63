// Library functions, access points and scripts.
#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/output_pipes.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/aaa/static_role.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_request.h"
#include "platform/runtime/cmd_service.h"
#include "platform/runtime/slots.h"
#include "platform/runtime/ssnmgr.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/range_records.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"
#include "platform/values/token_values.h"

#include <csignal>
#include <cstdint>

#include <dlfcn.h>
#include <poll.h>
#include <sys/wait.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr zeq_sap_t test_sap = 2100;

/// Describes each request that it gets.
int serve_requests()
{
    cmd_service_c service(test_sap, "test");
    service.on(1, "probe", [](const cmd_request_t& request, cmd_reply_t& reply) {
        reply.output = text_format("node %x data %u%s\n", request.node, request.mode_data,
                                   request.leaving_mode ? " leaving" : "");
        reply.mode_data = 7;
        return CMD_STATUS_OK;
    });
    service.on(2, "show table", [](const cmd_request_t& request, cmd_reply_t& reply) {
        reply.data = request.text(request.arguments.at(0).kind.tid);
        return CMD_STATUS_OK;
    });
    service.on(3, "mark", [](const cmd_request_t& request, cmd_reply_t& reply) {
        reply.failed.push_back({request.arguments.at(0).kind.tid, {{2, 2}}, {}, {}});
        return CMD_STATUS_SOME_FAILED;
    });
    service.on(4, "check", [](const cmd_request_t& request, cmd_reply_t&) {
        return request.node == 0x102 ? CMD_STATUS_ERROR : CMD_STATUS_OK;
    });
    service.on(5, "quiet", [](const cmd_request_t&, cmd_reply_t&) { return CMD_STATUS_OK; });
    service.on(6, "probe", [](const cmd_request_t& request, cmd_reply_t& reply) {
        reply.output = "sizes";
        for (const cmd_argument_t& argument : request.arguments)
            reply.output += " " + std::to_string(argument.value.size());
        reply.output += "\n";
        return CMD_STATUS_OK;
    });
    for (pollfd handle{service.handle(), POLLIN, 0};; poll(&handle, 1, -1))
        service.serve_pending();
}

class Handlers : public dispatcher_fixture_c {
protected:
    Handlers() { g_cli_execution_mode = QEL_EXEC_BATCH; }
};

TEST_F(Handlers, ALibraryFunctionRunsAndIsAccountedOnce)
{
    configuration("zone {ok | fail}", R"(handler function print_line dispatch_handlers;
        attribute dont-fork session-aware-dummy; chmode "/exec/configure/line")");
    command("speed", "", "/exec/configure/line");
    prepare({"configure"});

    EXPECT_NE(run("zone fail"), CLI_OK);
    EXPECT_EQ(mode(), mode_path::configure);
    ssnmgr_set_session("change-1");
    cli_user_static_role_add(static_role::config_session);
    EXPECT_EQ(run("zone ok"), CLI_OK);
    EXPECT_EQ(output, "ran zone ok\n");
    EXPECT_THAT(accounted, ElementsAre("configure terminal ; zone fail (FAILURE)",
                                       "configure session change-1 ; zone ok (SUCCESS)"));
    EXPECT_THAT(ssnmgr_session_commands("change-1"), ElementsAre("zone ok"));
    EXPECT_EQ(ssnmgr_set_session("../x"), -1);

    run("exit");
    EXPECT_EQ(output, "leaving\n");
    EXPECT_EQ(accounted.size(), 2U);
}

TEST_F(Handlers, ALibraryFunctionChoosesTheModeToEnter)
{
    configuration("either", R"(handler function choose_line_mode dispatch_handlers;
        attribute dont-fork; chmode "/exec/configure/vlan /exec/configure/line")");
    prepare({"configure", "either"});
    EXPECT_EQ(mode(), "/exec/configure/line");
    EXPECT_EQ(g_forced_chmode, nullptr);
}

TEST_F(Handlers, AHandlerBuiltApartFindsItsNamesAndFlagsAtTheSharedOffsets)
{
    configuration("node", R"(handler function read_handler_node eol_node_reader;
        legacy cmi-msg-type 70000; attribute dont-fork bootstrap-cmd)");
    prepare({"configure"});
    ASSERT_EQ(run("node"), CLI_OK);
    // Only the low half of the message type fits.
    EXPECT_EQ(output, "funcid read_handler_node lib eol_node_reader msg-type 4464 flags 12000000 "
                      "reserved 0\n");
}

// The block's shared offsets are those of 32-bit words, which the switch's processors have.
#if UINTPTR_MAX == 0xffffffffu
TEST_F(Handlers, AHandlerBuiltApartReadsItsBlockAtTheSharedOffsets)
{
    configuration("block <count>", R"(handler function read_param_block param_block_reader;
        attribute dont-fork; command-id 12; integer <count> "Count" 1 100)");
    prepare({"configure"});
    ASSERT_EQ(run("block 42"), CLI_OK);
    EXPECT_EQ(output, "args 1 marker 1 endpoint open command 12 perms 512 mode 1 line block 42\n"
                      "arg 11030001 type 40100001 subtype 40100001 value 42 reserved 0\n");
}
#endif

TEST_F(Handlers, ABlockBuiltApartIsReadToTheEndOfEachValueAndNoFurther)
{
    const served_sap_c service(test_sap, serve_requests);
    void* module = dlopen(cli_module_path("libguarded_block.so").c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto make = reinterpret_cast<param_info_cpp_* (*)()>(dlsym(module, "make_guarded_block"));
    ASSERT_NE(make, nullptr);
    const param_info_cpp_* block = make();
    ASSERT_NE(block, nullptr);

    // A copy holds each value whose size its type gives, and leaves out the one whose it does not.
    const std::unique_ptr<void, void (*)(void*)> handle(cmd_paraminfo_to_rxhandle(block),
                                                        cmd_paraminfo_to_rxhandle_free);
    ASSERT_NE(handle, nullptr);
    const param_info_cpp_& copy = *cmd_rxhandle_params(handle.get());
    ASSERT_EQ(copy.arg_count, 7);
    EXPECT_EQ(*static_cast<const int32_t*>(copy.args[0]->value), 42);
    EXPECT_STREQ(static_cast<const char*>(copy.args[1]->value), "ten");
    EXPECT_EQ(static_cast<const qel_address_t*>(copy.args[2]->value)->prefix_length, 24U);
    EXPECT_STREQ(static_cast<const uri_info_t*>(copy.args[3]->value)->path, "/x.cfg");
    EXPECT_EQ(*static_cast<const uint32_t*>(copy.args[4]->value), 0x1a001000U);
    EXPECT_EQ(*static_cast<const int32_t*>(copy.args[5]->value), 1);
    EXPECT_EQ(copy.args[6]->value, nullptr);

    testing::internal::CaptureStdout();
    print_pinfo(block);
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const char* argument :
         {"length 4 value 42\n", "length 4\n", "length 24\n",
          "length 520 value bootflash:", "length 144 if_mask 0x1\n", "length 36\n", "length 0\n"})
        EXPECT_THAT(printed, HasSubstr(argument));

    // A service gets the same bytes.
    const cmd_destination_t destination{cmd_node::local, test_sap};
    const cmd_send_descriptor_t descriptor{};
    testing::internal::CaptureStdout();
    EXPECT_EQ(cmd_send_paraminfo_as_tlv(block, &destination, nullptr, nullptr, &descriptor),
              CMD_STATUS_OK);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sizes 4 4 24 520 144 36 0\n");
}

// Where the type does not give a value's size, the block that the library built still knows it.
TEST_F(Handlers, ABlockOfTheLibraryGoesWholeToAServiceAndIntoACopy)
{
    const served_sap_c service(test_sap, serve_requests);
    struct {
        uint32_t count = 3;
        asn_entry_t entries[3] = {{65001, 0}, {1, 1}, {4200000000U, 0}};
    } as_numbers;
    const uint8_t mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    qel_intf_range_t_ interfaces{};
    interfaces.count = 2;
    interfaces.pairs[0] = {0x1a000000, 0x1a000400};
    interfaces.pairs[1] = {0x1a001000, 0x1a001000};
    struct {
        userdef_header_t header{7, 14};
        char text[6] = "abcde";
    } userdef;

    tlv_ptrs_c args;
    const auto add = [&args](tlv_type type, const void* value, size_t length) {
        args.add(tlv_c(type, "<value>", value, length));
        args.back()->token_id = 0x11000001U + args.count();
    };
    add(tlv_type::asn, &as_numbers, sizeof as_numbers);
    add(tlv_type::ethernet, mac, sizeof mac);
    add(tlv_type::interface_range, &interfaces, sizeof interfaces);
    add(tlv_type::userdef, &userdef, sizeof userdef);
    command_token_data_c definition;
    definition.command_id = 6;
    const legacy_param_ptr block(create_legacy_param(args, definition, "probe built", nullptr));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->arg_count, 4);
    EXPECT_EQ(block->args[2]->if_mask, 0U);

    const cmd_destination_t destination{cmd_node::local, test_sap};
    const cmd_send_descriptor_t descriptor{};
    testing::internal::CaptureStdout();
    EXPECT_EQ(cmd_send_paraminfo_as_tlv(block.get(), &destination, nullptr, nullptr, &descriptor),
              CMD_STATUS_OK);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sizes 28 6 2048 16\n");

    const std::unique_ptr<void, void (*)(void*)> handle(cmd_paraminfo_to_rxhandle(block.get()),
                                                        cmd_paraminfo_to_rxhandle_free);
    ASSERT_NE(handle, nullptr);
    const param_info_cpp_& copy = *cmd_rxhandle_params(handle.get());
    ASSERT_EQ(copy.arg_count, 4);
    EXPECT_EQ(std::memcmp(copy.args[0]->value, &as_numbers, sizeof as_numbers), 0);
    ASSERT_NE(copy.args[1]->value, nullptr);
    EXPECT_EQ(std::memcmp(copy.args[1]->value, mac, sizeof mac), 0);
    EXPECT_EQ(std::memcmp(copy.args[2]->value, &interfaces, sizeof interfaces), 0);
    EXPECT_STREQ(static_cast<const char*>(copy.args[3]->value) + sizeof(userdef_header_t), "abcde");

    // A value put in the record's place afterwards is no longer taken for the one built.
    uint32_t other = 9;
    void* const built = std::exchange(block->args[0]->value, &other);
    testing::internal::CaptureStdout();
    print_pinfo(block.get());
    std::fflush(stdout);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("subtype 0x40900010 length 4\n"));
    block->args[0]->value = built;
}

TEST_F(Handlers, AValidationFunctionDecidesBeforeAnythingIsSent)
{
    const struct {
        const char* check;
        const char* port;
        bool sent;
        const char* output;
    } cases[] = {
        {"judge/dispatch_handlers/1", "loopback9", true, ""},
        {"judge/dispatch_handlers/0", "ethernet1/1", false,
         "Error: command not allowed with those arguments\n"},
        {"judge/dispatch_handlers/-9", "ethernet1/1", false, "Error: try2\n"},
        {"judge/dispatch_handlers/-1", "ethernet1/1", true, ""},
        {"judge/dispatch_handlers/-2", "ethernet7/1", false, "Error: Invalid range: ethernet7/1\n"},
        {"judge/absent", "ethernet1/1", true, "Error: cant dlopen library libabsent.so\n"},
        {"absent/dispatch_handlers", "ethernet1/1", true, "Error: cant find function absent\n"},
    };
    for (int i = 0; const auto& [check, port, sent, text] : cases) {
        const std::string word = "try" + std::to_string(i++);
        command(word + " <port>", std::string(R"(interface <port> "Port" cond-must-exist;)") +
                                      "validate-handler " + check);
        EXPECT_EQ(run(word + " " + port), sent ? CLI_OK : CLI_ERROR) << check;
        EXPECT_EQ(output, text) << check;
        EXPECT_EQ(components.take().size(), sent) << check;
    }
}

TEST_F(Handlers, TheTopPipeRepeatsUntilInterruptedAndKeepsTheSession)
{
    command("show load", "handler function print_line dispatch_handlers; attribute dont-fork");
    struct interrupting_filter_c : filter_c {
        int rounds = 0;
        int m_wait_cmd_list() override
        {
            if (++rounds == 3)
                std::raise(SIGINT);
            return 1;
        }
    } interrupting;

    output = printed_by([&] { dispatcher.handle_command("show load | top 0", &interrupting); });
    EXPECT_EQ(interrupting.rounds, 3);
    EXPECT_THAT(output, HasSubstr("\033[1;1HIteration 3 "));
    run("show load");
    EXPECT_EQ(output, "ran show load\n");
}

TEST_F(Handlers, AScriptGetsOneVariableForEachArgument)
{
    root.write("/bootflash/report",
               "#!/bin/sh\necho \"$command_name|$_long_text_|$_id_|$EVIL\"\nexit 3\n", 0755);
    command("report <long-text>",
            R"(remainder <long-text> "Text"; handler script /bootflash/report)", CLI_VLAN_MODE);
    command("missing", "handler script nowhere");
    prepare({"configure", "vlan 5"});

    const int status = run("report a EVIL=1 b");
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(output, "report|a EVIL=1 b|5|\n");
    EXPECT_EQ(WEXITSTATUS(run("missing")), 127);
    EXPECT_THAT(recorder.lines, IsEmpty());
}

TEST_F(Handlers, TheExampleAccessPointKeepsAStateForEachSlot)
{
    load(cli_read_file(test_data_path("../examples/access_point/locator.cli")).value());
    root.set("empty_slots", "1");
    EXPECT_EQ(run("locator-led module 2"), CLI_ERROR);
    EXPECT_EQ(output, "% Service not running\n");

    const served_sap_c locator(2001, "locator");
    EXPECT_EQ(run("locator-led module 2"), CLI_OK) << output;
    EXPECT_EQ(run("show locator-led"), CLI_OK);
    EXPECT_EQ(output,
              "\nslot 2\n=======\nLocator LED is on\n\nslot 3\n=======\nLocator LED is off\n"
              "\nslot 4\n=======\nLocator LED is off\n");
    EXPECT_EQ(run("locator-led module 1"), CLI_ERROR);
    EXPECT_EQ(output, "% No module in slot 1\n");

    g_cli_user_mode = 6;
    EXPECT_EQ(run("show locator-led"), CLI_ERROR);
    EXPECT_THAT(output, HasSubstr("not allowed during upgrade"));
}

TEST_F(Handlers, TheDefinitionChoosesTheCardThatIsAddressed)
{
    const served_sap_c service(test_sap, serve_requests);
    const std::string slot = R"(integer <n> "Slot" 1 9999;)";
    command("probe here", "command-id 1; handler auto 2100");
    command("probe slot <n>", slot + "command-id 1; handler auto 2100 slot <n>");
    command("probe port <p>", R"(interface <p> "Port"; command-id 1; handler auto 2100 slot <p>)");
    command("probe global", "command-id 1; handler auto 2100; attribute use-global-slot");
    command("probe main", "command-id 1; handler auto 2100; attribute send-to-global-kvu");
    command("probe sap <n>", slot + "command-id 1; handler dynamic-sap dispatch_handlers/pick_sap");
    command("probe twice", "command-id 1; handler sap-list 2100 2100");
    cmd_global_slot_set(2);

    const std::pair<const char*, const char*> cases[] = {
        {"probe here", "fe000000"},   {"probe slot 1", "102"},
        {"probe slot 3", "fe000001"}, {"probe slot 4", "fe000002"},
        {"probe global", "202"},      {"probe port ethernet2/5", "202"},
        {"probe main", "301"},        {"probe sap 2100", "fe000000"},
    };
    for (const auto& [line, node] : cases) {
        EXPECT_EQ(run(line), CLI_OK) << line;
        EXPECT_THAT(output, testing::StartsWith(std::string("node ") + node + " ")) << line;
    }
    run("probe twice");
    EXPECT_EQ(std::ranges::count(output, '\n'), 2);

    command("probe lost", "command-id 1; handler dynamic-sap absent");
    EXPECT_EQ(run("probe lost"), CLI_ERROR);
    EXPECT_EQ(output, "cant get get function absent addr to resolve sap\n");
}

TEST_F(Handlers, AReplyBringsDataFailedMembersAndModeData)
{
    const served_sap_c service(test_sap, serve_requests);
    command("show table <name>", R"(string <name> "Name"; command-id 2;
        handler auto 2100 show_data dispatch_handlers)");
    command("show other <name>", R"(string <name> "Name"; handler show-run sap 2100 index 9)");
    command("mark <ids>", R"(integer-mrange <ids> "Ids" 1 9; command-id 3; handler auto 2100)");
    command("check [<n>]", R"(integer <n> "Slot" 1 9; command-id 4; handler auto 2100 slot <n>)");
    configuration("probe", R"(command-id 1; handler auto 2100; chmode "/exec/configure/line")");
    command("probe inside", "command-id 1; handler auto 2100", "/exec/configure/line");

    run("show table routes");
    EXPECT_EQ(output, "[routes]\n");
    EXPECT_NE(run("show other x"), CLI_OK);
    EXPECT_EQ(output, "% The service does not know this command\n");
    EXPECT_EQ(run("mark 1-3"), CLI_OK_SOME_FAILED);
    EXPECT_THAT(accounted, ElementsAre("mark 1,3 (SUCCESS)"));
    EXPECT_EQ(run("check"), CLI_ERROR) << "a later slot hid the first one's failure";

    prepare({"configure", "probe"});
    run("probe inside");
    EXPECT_EQ(output, "node fe000000 data 7\n");
    run("exit");
    EXPECT_EQ(output, "node fe000000 data 7 leaving\n");
}

TEST_F(Handlers, AModeThatAHandlerEntersHoldsOnlyTheModeDataThatTheHandlerReturned)
{
    const served_sap_c service(test_sap, serve_requests);
    components.answer = [](const auto& message, msg_c& reply) {
        const uint32_t data = 77;
        if (message.handler == "vlan")
            reply.set(tlv_type::opaque, field::mode_session_data, &data, sizeof data);
        return CLI_OK;
    };
    const std::string deep = std::string(CLI_VLAN_MODE) + "/deep";
    const std::string enters = "; chmode \"" + deep + "\"";
    command("deeper function",
            "handler function print_line dispatch_handlers; attribute dont-fork" + enters,
            CLI_VLAN_MODE);
    command("deeper quiet", "command-id 5; handler auto 2100" + enters, CLI_VLAN_MODE);
    command("deeper probe", "command-id 1; handler auto 2100" + enters, CLI_VLAN_MODE);
    command("note", "", deep);
    const auto data_sent = [&](const std::string& line) -> std::optional<uint32_t> {
        components.sent.clear();
        EXPECT_EQ(run(line), CLI_OK) << output;
        const tlv_c* data = components.sent.at(0).fields.find(field::mode_session_data);
        return data ? std::optional(*data->as<uint32_t>()) : std::nullopt;
    };

    const struct {
        const char* line;
        std::optional<uint32_t> data;
    } cases[] = {
        {"deeper function", std::nullopt}, {"deeper quiet", std::nullopt}, {"deeper probe", 7}};
    for (const auto& [line, data] : cases) {
        prepare({"configure", "vlan 5", line});
        ASSERT_EQ(mode(), deep) << line;
        EXPECT_EQ(data_sent("note"), data) << line;
        prepare({"exit"});
        EXPECT_EQ(data_sent("name a"), 77U) << line;
        prepare({"end"});
    }
}

} // namespace
