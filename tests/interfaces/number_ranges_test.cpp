#include "tests/interfaces/token_fixture.h"

#include "cli_private/tokens/ranges/cli_if_range.h"
#include "platform/values/ranges.h"

#include <climits>

namespace {

using number_ranges = token_test_c;

std::string odd_numbers(int count)
{
    std::string list = "1";
    for (int i = 1; i < count; ++i)
        list += "," + std::to_string(2 * i + 1);
    return list;
}

TEST_F(number_ranges, a_list_arrives_sorted_and_merged)
{
    command("l", "integer-mrange", "-2147483647 2147483647");
    command("k", "integer-mrange", "1 100 dont-sort");
    expect_outcomes({
        {"l 7,3-4,5", "3-5,7"},
        {"l 1 - 5 , 9 brief", "1-5,9"},
        {"l 10-3", "3-10"},
        {"l -3--1,-9", "-9,-3--1"},
        {"l 2147483647,-2147483647,2147483646", "-2147483647,2147483646-2147483647"},
        {"l " + odd_numbers(254), odd_numbers(254)},
        {"k 7,3-4,5", "7,3-4,5"},
    });
}

TEST_F(number_ranges, a_bad_list_is_refused_with_its_reason)
{
    command("l", "integer-mrange", "-5 5000");
    command("k", "integer-mrange", "1 100 dont-sort");
    const std::string too_many = "^3 Error: exceeded max num ranges per command (254)";
    expect_outcomes({
        {"l 5001", "^2 % Invalid value/range"},
        {"l -4294967295", "^2 % Invalid value/range"},
        {"l 1-99999999999999999999", "^2 % Invalid value/range"},
        {"l 1-", "^3 Error: the vlan range is incomplete"},
        {"l 1-5,", too_many},
        {"l " + odd_numbers(255), too_many},
        {"k 10-3", "^2"},
    });
    for (const std::string& line :
         {std::string("l 5 6,7"), std::string("l 1-2 '"), "l 1-2 " + std::string(300, 'x')}) {
        EXPECT_FALSE(match(line)) << line;
        EXPECT_LE(caret(), line.size());
    }
}

TEST_F(number_ranges, single_hexadecimal_and_unsigned_ranges)
{
    command("i", "integer-range", "1 100");
    command("u", "uinteger-range");
    command("h", "hex-range", "16 255");
    command("b", "hex-mrange", "optional-prefix");
    expect_outcomes({
        {"i 5", "5"},
        {"i 9-2 brief", "2-9"},
        {"i 5,6", "^3"},
        {"i 5-101", "^4"},
        {"i 5-", "^4"},
        {"u 1-4294967295", "1-4294967295"},
        {"u 4294967296", "^2"},
        {"u 9-2", "^4"},
        {"h 0x10-0xff", "0x10-0xff"},
        {"h 10", "^2"},
        {"h 0x1g", "^2"},
        {"h zz0x10", "^2"},
        {"h 0x1", "^2"},
        {"b b,a", "0xb,0xa"},
        {"b a-f", "0xa-0xf"},
        {"b a1,0x2", "0xa1,0x2"},
        {"b 100000000", "^2"},
    });
}

TEST_F(number_ranges, reserved_vlans_are_dropped_or_refused)
{
    root.set("reserved_vlans", "2-3");
    command("v", "vlan-mrange");
    command("k", "vlan-mrange", "dont-sort");
    command("a", "vlan-mrange", "allow-reserved");
    expect_outcomes({
        {"v 2-3", "^2 invalid vlans (reserved values)"},
        {"k 1-10", "^2 invalid vlans (reserved values: 2-3)"},
        {"a 1-10", "1-10"},
        {"v 1-10", "1,4-10"},
    });
    EXPECT_NE(context().role_attributes.flags, 0U);
    expect_help({{"v ", "<1,4-4094>"}, {"a ", "<1-4094>"}});

    // Splitting one of 254 pairs leaves more than a list holds.
    EXPECT_EQ(outcome("v 1-4" + odd_numbers(256).substr(5)),
              "^3 Error: exceeded max num ranges per command (254)");
}

TEST_F(number_ranges, help_offers_what_may_follow)
{
    command("i", "integer-range", "1 100");
    command("l", "integer-mrange", "1 100");
    command("h", "hex-mrange", "16 255");
    command("u", "uinteger-range");
    expect_help({
        {"i ", "<1-100>"},
        {"i 5", "- <1-100>"},
        {"i 5 ", " <CR> - brief"},
        {"l 5", ", - <1-100>"},
        {"l 5-", "<1-100>"},
        {"l 5-6", ", <1-100>"},
        {"l 5-6,", "<1-100>"},
        {"h ", "<0x10-0xff>"},
        {"u ", "<0-4294967295>"},
    });
}

TEST_F(number_ranges, a_run_time_range_replaces_the_bounds)
{
    command("l", "integer-mrange", "1 100 dynamic");
    expect_help({{"l ", "<1-100>"}});
    tlv_c lower;
    tlv_c upper;
    lower.set_record(tlv_type::integer, "", 200);
    upper.set_record(tlv_type::integer, "", 300);
    ASSERT_TRUE(server.dynamic_ranges.set_range("<v>", lower, upper));
    expect_outcomes({{"l 200-300", "200-300"}, {"l 5", "^2 % Invalid value/range"}});
    expect_help({{"l ", "<200-300>"}});
}

TEST(range_lists, subtraction_splits_pairs_and_never_loses_members)
{
    qel_int_multi_range_ list{0, 2, {{20, INT_MAX}, {1, 10}}};
    const qel_int_multi_range_ removed{0, 3, {{3, 4}, {INT_MIN, 1}, {30, INT_MAX}}};
    ASSERT_EQ(cli_int_range_subtract(&list, &removed), 0);
    std::string text;
    append_range_text(text, pairs_of(list));
    EXPECT_EQ(text, "20-29,2,5-10");

    qel_int_multi_range_ wide{0, 1, {{0, 9999}}};
    qel_int_multi_range_ holes{};
    for (int hole = 1; append_pair(holes, hole, hole);)
        hole += 2;
    EXPECT_EQ(cli_int_range_subtract(&wide, &holes), -1);
    EXPECT_EQ(wide.pairs[0].high, 9999);
}

TEST(named_ranges, hold_copies_under_exact_names)
{
    if_range_ptrs_c ranges;
    if_range_t range{};
    range.port_low = 7;
    ranges.add_if_range(range);
    named_if_range_ptrs_c names;
    EXPECT_EQ(names.add_named_if_range(nullptr, ranges), 0);
    names.add_named_if_range("up", ranges);
    names.add_named_if_range("UP", ranges);

    named_if_range_c& up = *names.find_named_if_range("up");
    ranges = up.ranges;
    const if_range_ptrs_c& same = ranges;
    ranges = same;
    EXPECT_EQ(ranges.count(), 2U);
    EXPECT_EQ(up.ranges.count(), 1U);

    names.add_named_if_range("up", ranges);
    up.set_if_range(up.ranges);
    ASSERT_EQ(up.ranges.count(), 2U);
    EXPECT_EQ(up.ranges[1]->port_low, 7);
    EXPECT_EQ(names.del_named_if_range("Up"), 0);
    EXPECT_EQ(names.del_named_if_range("up"), 1);
    EXPECT_EQ(names.count(), 1U);
}

} // namespace
