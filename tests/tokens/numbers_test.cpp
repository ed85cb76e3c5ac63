#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/tokens/numbers/vlan_bitmaps.h"
#include "cli_private/tokens/role_attributes.h"
#include "platform/values/ranges.h"
#include "platform/values/token_values.h"
#include "tests/tokens/token_fixture.h"

namespace {

using numbers = token_test_c;

TEST_F(numbers, integers_keep_to_their_bounds)
{
    expect_words("integer 10 100", {{"010", "10"},
                                    {"9", "@0 % Invalid number, range is (10:100)"},
                                    {"101", "@0 % Invalid number, range is (10:100)"},
                                    {"1x", "@1 % Invalid number"},
                                    {"4294967306", "@9 % Invalid number"}});
    expect_help("integer 10 100", {{"", "<10-100>"}, {"9", "<10-100>"}, {"101", ""}});
    expect_words("integer -10 -1", {{"-3", "-3"}, {"-", "@1 % Invalid number"}});
    expect_help("integer -10 -1", {{"", "<-10--1>"}, {"-", "<-10--1>"}});
    expect_words("integer 1 10 reverse-range-help",
                 {{"0", "@0 % Invalid number, range is (10:1)"}});
    expect_help("integer 1 10 reverse-range-help", {{"", "<10-1>"}});
}

TEST_F(numbers, each_width_and_base_has_its_own_forms)
{
    expect_words("uinteger", {{"4294967295", "4294967295"}, {"-1", "@0 % Invalid number"}});
    expect_words("uinteger 1 4000000000", {{"0", "@0 % Invalid number, range is (1:4000000000)"}});
    expect_words("longlong",
                 {{"-9223372036854775808", "-9223372036854775808"}, {"-", "@1 % Invalid number"}});
    expect_words("hex 0x10 0xff", {{"1F", "0x1f"},
                                   {"0x", "@2 % Invalid number"},
                                   {"0x100", "@0 % Invalid number, range is (0x10:0xff)"}});
    expect_words("fcid", {{"0x10203", "0x010203"},
                          {"0x1122334455", "@0 Invalid fcid"},
                          {"0xffffffff", "@0 % Invalid number, range is (0:16777215)"}});
    EXPECT_EQ(bytes_of("fcid", "0x010203"), "00010203");
    expect_words("vsan", {{"4093", "4093"}, {"4094", "@0 % Invalid number, range is (1:4093)"}});
    expect_words("date", {{"20261231", "20261231"}, {"1:", "@1 % Invalid number"}});

    for (const auto& [token, label] : {std::pair{"uinteger", "<0-4294967295>"},
                                       {"longlong", "<-9223372036854775807-9223372036854775807>"},
                                       {"hex", "<0x0-0xffffffff>"},
                                       {"fcid", "<0x0-0xffffff>"},
                                       {"vsan", "<1-4093>"},
                                       {"duration", "<0-4294967295>"}})
        expect_help(token, {{"", label}});
}

TEST_F(numbers, reserved_vlans_are_refused_and_left_out_of_help)
{
    root.set("reserved_vlans", "100-199,4094");
    expect_words("vlan", {{"99", "99"}, {"100", "@0 invalid vlan (reserved value)"}});
    expect_help("vlan", {{"", "<1-99,200-4093>"}});
    expect_words("vlan allow-reserved", {{"100", "100"}});
    expect_words("vlan 1 9000", {{"5000", "@0 you were sold something we dont have"}});

    const scoped_value_c verifying(g_cli_verify_mode, 1);
    expect_words("vlan", {{"100", "100"}});
    expect_help("vlan", {{"", "<1-4094>"}});
}

TEST_F(numbers, every_accepted_vlan_and_vsan_is_noted_for_the_role_check)
{
    const int32_t bounds[] = {1, 50};
    server.dynamic_ranges.set_range("<v>", {tlv_type::integer, "", &bounds[0], 4},
                                    {tlv_type::integer, "", &bounds[1], 4});
    for (const char* token : {"vlan", "vlan dynamic", "vlan 9 1"}) {
        value_of(token, "20");
        EXPECT_TRUE(context().role_attributes.vlans.contains(20)) << token;
    }
    value_of("vsan", "7");
    EXPECT_EQ(context().role_attributes.flags, role_attribute::vsan);
    value_of("integer", "7");
    EXPECT_EQ(context().role_attributes.flags, 0U);

    role_attribute_table_ table;
    const qel_int_multi_range_ wide{0, 1, {{-5, 70000}}};
    set_int_mrange_attr_in_ctx_holder(&table, &wide, token_subtype::vlan);
    EXPECT_THAT(table.vlans.runs(), testing::ElementsAre(role_id_set_c::run_t{0, 4095}));
}

TEST_F(numbers, saved_configurations_explain_their_numbers)
{
    root.write("/bootflash/routing-sw/pconfig.1", "! Last Changed: today\n! By user: ann\n"
                                                  "! Command:\nversion 1\n! Command: late\n");
    root.write("/bootflash/routing-sw/pconfig.2", "version 1\n");
    root.write("/disk/bootflash/routing-sw/pconfig.9", "! Command: save\n");
    expect_help("uinteger 0 9 pconfig-help", {{"", "<0-9>  1  9"}});
    EXPECT_EQ(help_text("1"), "today by ann");
}

TEST_F(numbers, times_are_read_and_helped_field_by_field)
{
    expect_words("time", {{"23:59:59", "23:59:59"},
                          {"7:5", "07:05:00"},
                          {"24:00", "@2 % Invalid time"},
                          {"1:6x", "@3 % Invalid time"},
                          {"1:2:60", "@6 % Invalid time"},
                          {"1::3", "@2 % Invalid time"},
                          {"1:2:3:4", "@5 % Invalid time"}});
    EXPECT_EQ(*value_of("time", "7:5").as<uint32_t>(), 25500U);
    expect_help("time", {{"", "<hours:0-23>  :<minutes:0-59>  ::<seconds:0-59>"},
                         {"12", "<hours:0-23>  :<minutes:0-59>"},
                         {"12:", "<minutes:0-59>  :<seconds>"},
                         {"12:30:", "<seconds:0-59>"},
                         {"12:61", ""}});
}

TEST_F(numbers, decimals_are_scaled_to_the_token)
{
    const std::string token = "float -5 10 2";
    expect_words(token, {{"3.5", "3.50"},
                         {"3.05", "3.05"},
                         {"-0.5", "-0.50"},
                         {".5", "0.50"},
                         {"7.", "7.00"},
                         {"3.555", "@4 % Invalid value"},
                         {"1.-5", "@2 % Invalid value"},
                         {"10.01", "@3 % Invalid value"},
                         {"11", "@0 % Invalid value"},
                         {".", "@0 % Invalid value"},
                         {"1e1", "@1 % Invalid value"}});
    const tlv_c value = value_of(token, "3.5");
    const float_value_t& number = *value.as<float_value_t>();
    EXPECT_EQ(std::tuple(number.value, number.whole, number.fraction, number.decimals),
              std::tuple(3.5F, 3, 50, 2));
    expect_help(token,
                {{"", "<whole>.<decimal>"}, {"3", "<whole>  .<decimals>"}, {"3.", "<decimals:2>"}});
}

TEST_F(numbers, as_numbers_are_plain_or_dotted)
{
    expect_words("asn", {{"4294967295", "4294967295"},
                         {"1.10", "1.10"},
                         {"0", "@1 % Invalid number"},
                         {"0.5", "@1 % Invalid number"},
                         {".5", "@0 % Invalid number"},
                         {"70000.1", "@5 % Invalid number"},
                         {"1.70000", "@7 % Invalid number"},
                         {"100 200", "@4"}});
    expect_help("asn", {{"", "<1-4294967295>|<1-65535>[.<0-65535>]"},
                        {"7", ".  <1-4294967295>"},
                        {"70000", "<1-4294967295>"},
                        {"7.", "<0-65535>"}});

    expect_words("asn flags 1", {{"100  1.10 300 next", "100 1.10 300"}});
    const tlv_c list = value_of("asn flags 1", "100 1.10");
    using record_t = std::array<uint32_t, 5>;
    EXPECT_EQ(*list.as<record_t>(), (record_t{2, 100, 0, 65546, 1}));
    expect_help("asn flags 1", {{"100 7.", "<0-65535>"}});

    expect_words("cmd", {{"65535.65535", "65535.65535"},
                         {"0.7", "7"},
                         {"65536", "@5 % Invalid number"},
                         {"1.", "@2 % Invalid number"}});
    expect_help("cmd", {{"", "<0-65535>[.<0-65535>]"}, {"1", ".  <0-65535>"}, {"1.", "<0-65535>"}});
}

TEST_F(numbers, bridge_domains_must_be_allocated_and_not_the_fabrics)
{
    expect_words("bd", {{"4094", "4094"},
                        {"4095", "@0 invalid bridge-domain"},
                        {"0", "@0 invalid bridge-domain"},
                        {"12a", "@2 invalid bridge-domain"},
                        {"a", "@"}});

    root.set("bridge_domains", "1-1000");
    root.set("fabric_bridge_domains", "900");
    std::string too_many = "1";
    while (too_many.size() < 2 * QEL_MAX_RANGES)
        too_many += ",1";
    expect_words("bd-mrange", {{"10-5,20", "5-10,20"},
                               {"1,800-950", "@2 invalid bridge-domain"},
                               {"1,2-x", "@4 invalid bridge-domain"},
                               {"1,", "@2 invalid bridge-domain"},
                               {"1,1001", "@0 invalid bridge-domain"},
                               {too_many, "@508 invalid bridge-domain"}});
    expect_help("bd-mrange", {{"", "BD-LIST"}, {"5,", "BD-LIST"}});
}

TEST_F(numbers, a_vlan_list_loses_its_reserved_vlans_or_stays_whole)
{
    vlan_bitset_t user, reserved, omitted;
    qel_int_multi_range_ list{};
    const auto reduce = [&](int keep_order) {
        list = {0, 2, {{4000, 4095}, {1, 600}}};
        return qel_get_vlan_bitmaps(&list, &user, &reserved, &omitted, keep_order, 0);
    };
    const auto list_text = [&] {
        return tlv_c(tlv_type::integer_list, "", &list, sizeof list).to_string();
    };

    root.set("reserved_vlans", "5,700");
    EXPECT_EQ(reduce(0), QEL_BITMAPS_DONE);
    EXPECT_EQ(list_text(), "1-4,6-600,4000-4094");
    EXPECT_EQ(omitted.to_string(), "5");
    EXPECT_EQ(reduce(1), QEL_BITMAPS_DONE);
    EXPECT_EQ(list_text(), "4000-4095,1-600");

    std::string odd = "1";
    for (int vlan = 3; vlan < 600; vlan += 2)
        odd += ',' + std::to_string(vlan);
    root.set("reserved_vlans.1", odd);
    EXPECT_EQ(reduce(0), QEL_BITMAPS_TOO_MANY_RANGES);
    EXPECT_EQ(list_text(), "4000-4095,1-600");

    const scoped_value_c as_server(g_cli_context_server, true);
    EXPECT_EQ(reduce(0), QEL_BITMAPS_SKIPPED);
}

TEST_F(numbers, bridge_domain_interfaces_are_reduced_to_the_allocated)
{
    root.set("bridge_domains", "10-20");
    qel_int_multi_range_ domains{0, 1, {{5, 12}}};
    qel_intf_range_t_ interfaces{};
    qel_get_svis_from_vlans(&domains, &interfaces);

    sw_bd_bitset_t unallocated, allocated, valid;
    EXPECT_EQ(qel_get_intf_bdi_bitmaps(&interfaces, &unallocated, &allocated, &valid),
              QEL_BITMAPS_DONE);
    EXPECT_EQ(unallocated.to_string(), "5-9");
    qel_get_vlans_from_svis(&interfaces, &domains);
    EXPECT_EQ(std::tuple(domains.count, domains.pairs[0].low, domains.pairs[0].high),
              std::tuple(1U, 10, 12));

    root.set("bridge_domains.1", "ten");
    EXPECT_LT(qel_get_bdi_bitmaps(&domains, &unallocated, &allocated, &valid), 0);
}

} // namespace
