#include "tests/interfaces/token_fixture.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_args.h"
#include "platform/interfaces/interface_manager.h"

namespace {

class interface_tokens : public token_test_c {
protected:
    interface_tokens()
    {
        command("one", "interface", "allow-all must-exist");
        command("r", "interface-mrange", "allow-all must-exist");
        command("any", "interface-mrange", "allow-all can-miss");
    }
};

TEST_F(interface_tokens, names_and_lists_arrive_in_canonical_form)
{
    expect_outcomes({
        {"one ETH 1/1 brief", "ethernet1/1"},
        {"one e1/48.100", "ethernet1/48.100"},
        {"one po5.2", "port-channel5.2"},
        {"one mgmt0", "mgmt0"},
        {"r ethernet1/5, eth 1/1-3, ethernet1/4", "ethernet1/1-5"},
        {"r ethernet1/4-1 brief", "ethernet1/1-4"},
        {"r ethernet2/3.7 - 9,eth2/3", "ethernet2/3,ethernet2/3.7-9"},
        {"r port-channel9,po2,po3", "port-channel9,port-channel2,port-channel3"},
        {"r loopback0-2", "loopback0-2"},
        {"any ethernet1/128,ethernet2/1", "ethernet1/128,ethernet2/1"},
        {"any ethernet1/2/3-4,eth1/2/3.9", "ethernet1/2/3-4,ethernet1/2/3.9"},
    });
}

TEST_F(interface_tokens, malformed_names_get_their_message_and_caret)
{
    const std::string format = " Invalid interface format";
    const std::string incomplete = " Invalid command (incomplete interface)";
    expect_outcomes({
        {"r zzz1", "^2" + format},
        {"r ethernet", "^10" + incomplete},
        {"r ethernet1", "^11" + incomplete},
        {"r ethernet1/1-1/4", "^15" + format},
        {"r ethernet1/1,2/1", "^14" + format},
        {"r ethernet1/1,po5", "^14" + format},
        {"r ethernet1,ethernet1/2", "^11" + format},
        {"r ethernet1/1.5/1", "^15" + format},
        {"r ethernet1.5", "^11" + format},
        {"r ethernet1/129", "^12" + format},
        {"r ethernet1/4294967297", "^12" + format},
        {"no r loopback foo", "^13" + format},
    });
    for (const char* line :
         {"one ethernet1/1-4", "any ethernet1/17/1.1 brief", "any ethernet1/17/1.1,ethernet1/1"})
        EXPECT_FALSE(match(line)) << line;
}

TEST_F(interface_tokens, the_owner_refuses_what_the_switch_lacks)
{
    im_set_if_layermode(if_index_from_name("ethernet1/2"), im_layer_switched);
    expect_outcomes({
        {"one ethernet3/1", "^12 Invalid range"},
        {"r ethernet1/47-49", "^16 Partially valid range"},
        {"r ethernet1/2.1", "^14 Sub-interface configuration not allowed on L2 port"},
        {"no r mgmt0", "^9 mgmt 0 cannot be deleted"},
        {"any ethernet3/1", "ethernet3/1"},
    });
    const scoped_value_c loading(parse_context_c::m_is_loading, 1U);
    EXPECT_EQ(outcome("one ethernet3/1"), "ethernet3/1");
}

TEST_F(interface_tokens, a_list_holds_254_entries)
{
    std::string list = "loopback0";
    for (int i = 1; i < 254; ++i)
        list += ",loopback" + std::to_string(2 * i);
    EXPECT_EQ(outcome("r " + list), list);
    EXPECT_FALSE(match("r " + list + ",loopback999"));
}

TEST_F(interface_tokens, the_built_in_table_has_longer_names_and_listed_members)
{
    install_built_in_table();
    root.set("interfaces", "ethernet1/1-2, bay1-2, bay4");
    root.set("interface_name.loopbackblue", "loopback5");
    root.set("reserved_vlans", "2-3");
    root.set("bridge_domains", "10-11");
    command("b", "interface-mrange", "media-list bdi");
    expect_outcomes({
        {"r ethernet1/1", "ethernet1/1"},
        {"r ethernet-port-channel1, ethernet2", "^25 Invalid interface format"},
        // The canonical name, which this table spells otherwise, is read back too.
        {"one eth2", "port-channel2"},
        {"r port-channel2,ethernet-port-channel3", "port-channel2,port-channel3"},
        {"r bay4,bay1-4", "bay4,bay1,bay2"},
        {"r bay4-1", "^8 Invalid interface format"},
        {"r loopback blue", "loopback5"},
        {"r vlan1-5", "vlan1,vlan4-5"},
        {"r vlan2-3", "^2 invalid vlans (reserved values)"},
        {"b bdi1-20", "bdi10-11"},
        {"b bdi1-9", "^2 Invalid range"},
    });
    EXPECT_FALSE(match("r e " + std::string(300, 'x')));
    expect_help({{"any gigabitethernet1/1.5", ", - <1-4093>"}});
}

TEST_F(interface_tokens, a_profile_may_have_a_parameter_for_the_id)
{
    install_built_in_table();
    const scoped_value_c profile(g_config_profile_mode, 1);
    EXPECT_EQ(outcome("one ethernet $x brief"), "ethernet $x");
    EXPECT_EQ(g_is_parameterized_cmd, 1);
    EXPECT_FALSE(match("one e $x"));
    expect_help({{"one ethernet $x", "<Parameter-name>"}});
}

TEST_F(interface_tokens, help_goes_on_inside_the_word)
{
    expect_help({
        {"r ", "ethernet loopback mgmt port-channel tunnel vlan"},
        {"r eth", "<1-2> ethernet"},
        {"r ethernet ", "<1-2>"},
        {"r ethernet1", "/ <1-2>"},
        {"r ethernet1/", "<1-48>"},
        {"any ethernet1/", "<1-128>"},
        {"r ethernet1/1", ", - . <1-48>"},
        {"one ethernet1/1", ". <1-48>"},
        {"one ethernet1/1 ", " <CR> . brief"},
        {"r ethernet1/1.", "<1-4094>"},
        {"r ethernet1/1-", "<1-48>"},
        {"r ethernet1/1-3", ", <1-48>"},
        {"r ethernet1/1,", "ethernet"},
    });
}

TEST_F(interface_tokens, a_handler_reads_a_list_range_by_range)
{
    ASSERT_TRUE(match("r ethernet1/1-2,ethernet2/3.4-5"));
    EXPECT_NE(context().role_attributes.flags, 0U);
    std::string members;
    if_range_t range;
    for (unsigned position = 0; cli_iget_interface_range(context(), "<v>", &position, &range);)
        for (const uint32_t ifindex : if_range_members(range))
            members += if_index_name(ifindex) + " ";
    EXPECT_EQ(members, "ethernet1/1 ethernet1/2 ethernet2/3.4 ethernet2/3.5 ");
    EXPECT_EQ(if_range_members({}).size(), 97U);
}

// A range that comes in a message may be as wide as its type allows: 132 million members here.
TEST(interface_name_ranges, are_written_run_by_run_without_walking_their_members)
{
    const auto text_of = [](int line_cards, int ports, int subs, int first_sub = 1) {
        const if_range_t range{static_cast<int32_t>(mask_to_media(if_mask::ethernet)),
                               1,
                               line_cards,
                               -1,
                               -1,
                               1,
                               ports,
                               first_sub,
                               subs};
        tlv_c tlv;
        tlv.set_record(tlv_type::interface_name_range, "<r>", range);
        return tlv.to_string();
    };
    EXPECT_EQ(text_of(2, 2, 4094),
              "ethernet1/1.1-4094,ethernet1/2.1-4094,ethernet2/1.1-4094,ethernet2/2.1-4094");
    EXPECT_EQ(text_of(1, 1, 3), "ethernet1/1.1-3");
    EXPECT_EQ(text_of(1, 2, 2, 0), "ethernet1/1-2,ethernet1/1.1-2,ethernet1/2.1-2");
    EXPECT_EQ(text_of(1, 3, 0, 0), "ethernet1/1-3");

    const std::string wide = text_of(100000, 100000, 100000);
    EXPECT_TRUE(wide.starts_with("ethernet1/1.1-4094,ethernet1/2.1-4094,"));
    EXPECT_TRUE(wide.ends_with(",ethernet253/128.1-4094"));
    EXPECT_EQ(std::ranges::count(wide, ','), 253 * 128 - 1);

    const if_range_t beyond{
        static_cast<int32_t>(mask_to_media(if_mask::ethernet)), 1, 1, -1, -1, 1, 2, 4094, 9000};
    const auto runs = if_range_runs(beyond);
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].first, runs[0].last);
    EXPECT_EQ(if_range_members(beyond).size(), 2U);
}

} // namespace
