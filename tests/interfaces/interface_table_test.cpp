#include "tests/interfaces/token_fixture.h"

#include "cli_private/common/scoped_value.h"
#include "cli_tirel/interfaces/ifindex.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "cli_tirel/session/session.h"
#include "platform/interfaces/if_index.h"
#include "platform/transport/zeq.h"
#include "platform/values/ranges.h"
#include "platform/values/text.h"

#include <thread>

namespace {

class interface_table : public testing::Test {
protected:
    interface_table() { install_built_in_table(); }

    static interface_table_entry_& row(const char* name)
    {
        interface_table_entry_* found = nullptr;
        tirel_intf_table_entry_get(name, if_mask::all, &found);
        return *found;
    }

    static intf_id_t id(uint32_t format, uint32_t slot, uint32_t port = 0, uint32_t third = 0,
                        uint32_t sub = 0, uint32_t upper = 0)
    {
        return {"",     slot, port, third, sub, upper, upper ? intf_id_range : intf_id_single,
                format, 0};
    }

    temp_root_c root;
};

TEST_F(interface_table, an_exact_name_wins_and_else_the_shortest_minimum)
{
    const struct {
        const char* name;
        int matches;
        std::string best;
        int unique;
    } cases[] = {{"eth", 2, "ethernet-port-channel", 2},
                 {"ETHERNET", 2, "ethernet", 1},
                 {"e", 3, "", 3},
                 {"tunnel-t", 1, "", 1},
                 {"ethernets", 0, "", 0}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        interface_table_entry_* matches[static_interface_table_size];
        interface_table_entry_* best = nullptr;
        EXPECT_EQ(cli_tirel_intf_table_entry_get(expected.name, if_mask::all, matches, &best),
                  expected.matches);
        EXPECT_EQ(best ? best->name : "", expected.best);
        EXPECT_EQ(tirel_intf_table_entry_get(expected.name, if_mask::all, &best), expected.unique);
    }
    EXPECT_EQ(cli_tirel_interface_mask_match_entry("eth", if_mask::all), 0U);
    EXPECT_EQ(tirel_interface_mask_match_entry("eth", if_mask::all), 0x200000U);
    EXPECT_EQ(tirel_interface_mask_match_entry(nullptr, if_mask::vlan), if_mask::vlan);
    tirel_set_interface_table(nullptr, -1);
    EXPECT_EQ(tirel_interface_mask_match_entry("eth", if_mask::all), 0U);
}

TEST_F(interface_table, the_built_in_table_reads_back_every_name_that_is_printed)
{
    for (interface_table_entry_& built_in : interface_table_rows()) {
        const std::string keyword(if_index_keyword(built_in.mask));
        if (keyword.empty())
            continue;
        SCOPED_TRACE(keyword);
        interface_table_entry_* matches[static_interface_table_size];
        interface_table_entry_* best = nullptr;
        EXPECT_GE(cli_tirel_intf_table_entry_get(keyword.c_str(), if_mask::all, matches, &best), 1);
        EXPECT_EQ(best, &built_in);
        EXPECT_EQ(tirel_intf_table_entry_get(keyword.c_str(), if_mask::all, &best), 1);
        EXPECT_EQ(best, &built_in);
        // And only where the mask allows it.
        tirel_intf_table_entry_get(keyword.c_str(), if_mask::all & ~built_in.mask, &best);
        EXPECT_NE(best, &built_in);
    }
}

TEST_F(interface_table, a_reply_of_the_daemon_is_checked_before_it_is_copied)
{
    const auto fetch = [](const std::function<size_t(interface_table_reply_t&)>& spoil,
                          interface_table_entry_** table) {
        const child_process_c daemon([&] {
            const zeq_binding_c binding(ZEQ_SAP_SHELL_DAEMON, "daemon");
            interface_table_reply_t reply;
            im_get_interface_table(&reply);
            const size_t size = spoil(reply);
            while (const auto request = zeq_receive(binding.get()))
                zeq_reply(binding.get(), request.get(), &reply, size);
            return 0;
        });
        for (int tries = 0; tries < 5000 && !zeq_sap_is_bound(ZEQ_SAP_SHELL_DAEMON); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return tirel_interface_table_get(zeq_binding_c(ZEQ_SAP_ANY, "shell").get(), table);
    };

    interface_table_entry_* table = nullptr;
    EXPECT_EQ(tirel_interface_table_get(zeq_binding_c(ZEQ_SAP_ANY, "shell").get(), &table), -1);
    EXPECT_EQ(fetch([](auto&) { return 608; }, &table), -1);
    EXPECT_EQ(fetch([](auto& reply) { return reply.last_row = 24, sizeof reply; }, &table), -1);
    EXPECT_EQ(fetch([](auto& reply) { return reply.rows[1].help.count = 6, sizeof reply; }, &table),
              -1);
    EXPECT_EQ(table, nullptr);

    for (const int last_row : {-1, 0}) {
        EXPECT_EQ(
            fetch([&](auto& reply) { return reply.last_row = last_row, sizeof reply; }, &table),
            last_row + 1);
        std::free(std::exchange(table, nullptr));
    }

    ASSERT_EQ(
        fetch([](auto& reply) { return std::memset(reply.rows[1].name, 'x', 33), sizeof reply; },
              &table),
        7);
    EXPECT_STREQ(table[0].help.fields[3].label, "Sub-Interface number");
    EXPECT_EQ(table[1].name, std::string(32, 'x'));
    std::free(table);
}

TEST_F(interface_table, ids_are_held_to_the_form_and_the_fields_of_their_row)
{
    const std::array<int, 3> formats[] = {{1, 1, 0}, {1, 9, 1},    {9, 9, 0},
                                          {9, 1, 0}, {0xE, 4, -1}, {2, 4, 1}};
    for (const auto& [accepted, typed, expected] : formats)
        EXPECT_EQ(tirel_intf_id_check_format(accepted, typed), expected)
            << accepted << ' ' << typed;

    const std::tuple<const char*, intf_id_t, int> bounds[] = {
        {"fc", id(2, 1, 96), 2},
        {"fc", id(2, 1, 97), -500},
        {"fc", id(2, 0, 5), 2},
        {"fc", id(1, 0), -2},
        {"fc", id(2, 1, 5, 0, 0, 200), -500},
        {"fc", id(2, 1, 5, 0, 0, 50), 2},
        {"mgmt", id(1, 0), 1},
        {"vlan", id(2, 1, 1), 0},
        {"ethernet-p", id(9, 5, 0, 0, 100), 4},
        {"gig", id(0xA, 1, 2, 0, 4094), -500},
        {"ethernet", id(0xA, 1, 1, 0, 100), 4}};
    for (const auto& [name, typed, expected] : bounds)
        EXPECT_EQ(tirel_intf_id_check_bounds(&typed, row(name).mask, &row(name).help), expected)
            << name;
}

TEST_F(interface_table, every_type_has_indexes_that_name_it_from_its_lowest_to_its_highest_id)
{
    root.set("interfaces", "bay0, bay96, ext0, ext96");
    for (const interface_table_entry_& type : interface_table_rows()) {
        const uint32_t form = type.format & 1 ? 1 : type.format & 2 ? 2 : 4;
        for (const auto end : {&qel_intf_help_field_t::low, &qel_intf_help_field_t::high}) {
            const auto* fields = type.help.fields;
            intf_id_t typed = id(form, fields[0].*end, form > 1 ? fields[1].*end : 0,
                                 form > 2 ? fields[2].*end : 0);
            set_text_field(typed.name, type.name);
            uint32_t ifindex = 0;
            ASSERT_EQ(tirel_intf_ifindex_generate(&ifindex, &typed, type.mask), 0) << type.name;
            EXPECT_EQ(if_index_from_name(if_index_name(ifindex)), ifindex) << type.name;
            if ((type.mask & (if_mask::bay | if_mask::ext | if_mask::bdi | if_mask::null |
                              if_mask::vfc_port_channel)) == 0) {
                EXPECT_EQ(get_cliIfMask_from_ifIndex(static_cast<int>(ifindex)), type.mask)
                    << type.name;
            }
        }
    }
}

TEST_F(interface_table, ids_become_ordered_pairs_or_are_refused)
{
    const auto pair = [](intf_id_t typed, uint64_t mask) -> std::string {
        uint32_t ends[2];
        return tirel_intf_ine_to_ifindex(&typed, mask, ends)
                   ? "refused"
                   : if_index_name(ends[0]) + " " + if_index_name(ends[1]);
    };
    EXPECT_EQ(pair(id(2, 1, 8, 0, 0, 3), if_mask::fc), "fc1/3 fc1/8");
    EXPECT_EQ(pair(id(4, 1, 2, 3), if_mask::vfc), "vfc1/2/3 vfc1/2/3");
    EXPECT_EQ(pair(id(2, 257, 1), if_mask::vfc), "refused");
    EXPECT_EQ(pair(id(1, 1), if_mask::sup_fc), "refused");
    EXPECT_EQ(pair(id(1, 1), if_mask::vlan | if_mask::fc), "refused");

    intf_id_t typed = id(1, 5);
    typed.preset_ifindex = 0x1234;
    uint32_t ifindex = 0;
    tirel_intf_ifindex_generate(&ifindex, &typed, if_mask::vlan);
    EXPECT_EQ(ifindex, 0x1234U);
    setenv("SYSMGR_KVU_ID", "3", 1);
    tirel_intf_ifindex_generate(&ifindex, &typed, if_mask::vlan);
    unsetenv("SYSMGR_KVU_ID");
    EXPECT_EQ(if_index_decode(ifindex).value_or(if_id_t{}).context, 3U);
}

TEST_F(interface_table, the_code_of_the_owner_becomes_a_message)
{
    interface_table_entry_ owned = row("vlan");
    set_text_field(owned.lib, "verdict_owner");
    set_text_field(owned.verify_func, "echo_command_id");
    qel_intf_range_t_ range = intf_range_of(1);
    const auto verdict = [&](const interface_table_entry_* type, int code) {
        const char* message = "";
        const pnode_t node{77, static_cast<uint32_t>(code)};
        const int result = tirel_ifindex_verify(type, &range, &message, 1, &node);
        return text_format("%d %s", result, message);
    };
    EXPECT_EQ(verdict(&owned, 0), "0 ");
    EXPECT_EQ(verdict(&owned, -12), "-12 Port mode denied");
    EXPECT_EQ(verdict(&owned, -30), "-30 Verify ID invalid");
    EXPECT_EQ(verdict(&owned, 5), "-500 Verify ID invalid");
    EXPECT_EQ(verdict(nullptr, 0), "-500 Invalid range");
    owned.lib[0] = '\0';
    EXPECT_EQ(verdict(&owned, -12), "0 ");
    const scoped_value_c bootstrap(g_cli_bootstrap_command_mode, 1);
    EXPECT_EQ(verdict(nullptr, 0), "0 ");
}

} // namespace
