// The platform's command front end, and what handlers may ask of the dispatcher.
#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/handler_services.h"
#include "cli_private/dispatch/legacy_handlers.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/cmd_request.h"
#include "platform/runtime/cmd_tokens.h"
#include "platform/runtime/cmd_xml.h"
#include "platform/runtime/component.h"
#include "platform/runtime/failed_ranges.h"

namespace {

using FrontEnd = dispatcher_fixture_c;

TEST(FailedRanges, AreMergedAndSurviveAReply)
{
    failed_ranges_ record{0, {}, failed_range_kind_t::integers, "<ids>"};
    for (const cmd_range_t range :
         {cmd_range_t{7, 9}, {0, 1}, {UINT32_MAX, UINT32_MAX}, {4, 4}, {12, 12}, {5, 10}})
        cmd_mrange_range_add(&record, range.low, range.high);
    msg_c reply;
    cmd_failed_ranges_put(reply, record);
    reply.add(reply[0]->type, reply[0]->label(), reply[0]->value(), reply[0]->length() - 1);
    cmd_failed_ranges_take(reply);

    failed_ranges_* records = nullptr;
    int count = 0;
    qel_get_failed_ranges(&records, &count);
    ASSERT_EQ(count, 1);
    std::string text = records->name;
    for (const auto [low, high] : cmd_mrange_list_get(records))
        text += " " + std::to_string(low) + "-" + std::to_string(high);
    EXPECT_EQ(text, "<ids> 0-1 4-10 12-12 4294967295-4294967295");
    EXPECT_TRUE(cmd_mrange_contains(records, 10));
    EXPECT_FALSE(cmd_mrange_contains(records, 11));
}

TEST(NameTokens, MatchWhatAWordSpellsOrAloneBegins)
{
    constexpr cmd_enum_entry_t names[] = {{"lab2", 2, ""}, {"lab", 1, ""}, {"core", 3, ""}, {}};
    const std::pair<const char*, const char*> cases[] = {
        {"lab", "lab"}, {"c", "core"}, {"la", "2 candidates"}, {"x", "0 candidates"}};
    for (const auto& [word, expected] : cases) {
        cmd_userdef_match_s* match = cmd_enum_match_extended(names, word, false, CMD_ENUM_NAME);
        EXPECT_EQ(match->value ? static_cast<char*>(match->value)
                               : std::to_string(match->status) + " candidates",
                  expected);
        for (void* piece :
             {match->value, static_cast<void*>(match->text), static_cast<void*>(match)})
            std::free(piece);
    }
}

TEST_F(FrontEnd, AHandlersOutputIsTextOrOneXmlDocument)
{
    command("show route <vrf>", R"(string <vrf> "Name")");
    command_token_data_c& definition = *match("show route red");
    cmd_txh_t* transaction = args_to_txh(context(), "show route red", definition, false);
    const auto* vrf = cmd_rxhandle_find_arg(transaction->request, context().back()->token_id);
    const cmd_prt_arg_t value = cmd_prt_arg_make(1, static_cast<const char*>(vrf->value));
    const auto print = [&] {
        cmd_prt(transaction->request, "VRF: ", &value);
        cmd_prt_send(transaction->request);
    };
    EXPECT_EQ(printed_by(print), "VRF: red");

    cmd_output_format_set(CMD_OUTPUT_XML);
    g_cmd_xml_info.printer = [](const tlv_ptrs_c* fields) {
        return std::printf("<%s>", fields ? fields->back()->text() : "/");
    };
    EXPECT_EQ(printed_by([&] {
                  print();
                  print();
                  g_cmd_xml_info.printer = nullptr;
                  cmd_xml_end_transaction();
                  cmd_xml_end_transaction();
              }),
              "<red><red></>");
    args_to_txh_cleanup(transaction);
    EXPECT_EQ(g_cmd_txh, nullptr);
}

TEST_F(FrontEnd, AHandlerRewritesAnArgumentInPlace)
{
    command("show [internal] slot <n>", R"(integer <n> "Slot" 1 9)");
    match("show internal slot 3");
    EXPECT_TRUE(is_internal_cmd(context()));

    const scoped_value_c current(g_ctx, &context());
    const int32_t numbers[] = {8, 9};
    EXPECT_EQ(cmd_attr_value_replace(context().back()->token_id, numbers, sizeof numbers), -1);
    EXPECT_EQ(cmd_attr_value_replace(context().back()->token_id, numbers, sizeof numbers[0]), 0);
    EXPECT_EQ(arg("<n>"), "8");
}

TEST_F(FrontEnd, ACollectingDispatcherServesMoreInstancesThanItKeepsRepliesOf)
{
    constexpr zeq_sap_t sap_of_instances = 5000;
    const served_sap_c component(sap_of_instances, [] {
        cli_component_g.handle = zeq_bind(sap_of_instances, "pool");
        cli_register_default_cmd(
            [](_cli_data_t* data, void*) { return std::min(cli_cmd_write(data, "."), 0); },
            nullptr);
        cli_main_loop();
        return 0;
    });
    command("show pool", "", mode_path::exec, "pool");
    for (int i = 0; i < 17; ++i)
        add_instance("pool", std::to_string(i).c_str());

    dispatcher.set_collected_send(true);
    EXPECT_EQ(run("show pool"), CLI_OK);
    EXPECT_EQ(output, std::string(17, '.') + "send_command: Exceeded number of components. Number "
                                             "of components = 16\n");
}

} // namespace
