/*
 * Checks the functions that take an fq apart into its configuration part, its single branches, and
 * the interface, router, profile type or VLAN that its modes name. The local helper turns "|" into
 * the separator, for inputs and expected values alike.
 */
#include "platform/values/fq.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using testing::ElementsAre;

/// An fq written with "|" for the separator.
std::string fq(std::string text)
{
    std::ranges::replace(text, '|', CLI_FQ_SEPARATOR);
    return text;
}

TEST(fq, every_form_has_the_same_configuration_part)
{
    for (const char* form : {"|ex|conf|vlan 1|name x", "|vlan 1|name x", "|| |vlan 1|name x"}) {
        EXPECT_EQ(cli_fq_get_conf(fq(form)), fq("|vlan 1|name x")) << form;
        EXPECT_TRUE(cli_fq_is_multi(fq(form)) && cli_fq_is_single(fq(form))) << form;
    }
    EXPECT_STREQ(cli_fq_get_conf(CLI_FQ_CONFIG_ROOT), "");
    for (const char* outside : {"|ex", "|ex|show vlan", "|ex|configure terminal", "bare"})
        EXPECT_EQ(cli_fq_get_conf(fq(outside)), std::nullopt) << outside;
}

TEST(fq, branches_come_apart)
{
    // A run of n separators drops n - 1 levels from the branch before it: after "|a|b|d", the
    // three before "e" drop "d" and "b", which gives "|a|e".
    EXPECT_THAT(cli_fq_mult_to_single_array(fq("|a|b|c||d|||e|||f")),
                ElementsAre(fq("|a|b|c"), fq("|a|b|d"), fq("|a|e"), fq("|f")));
    EXPECT_FALSE(cli_fq_is_single(fq("|a||b")));
    // In "|a|||b" the three separators would drop two levels where there is only one.
    for (const char* malformed : {"|a|||b", "|a|", "||a", ""})
        EXPECT_FALSE(cli_fq_is_multi(fq(malformed))) << malformed;
}

TEST(fq, names_what_its_modes_are_about)
{
    std::string name;
    unsigned id = 0;
    EXPECT_TRUE(cli_fq_get_interface(fq("|ex|conf|Interface ethernet 1/1|mtu 9000"), name));
    EXPECT_EQ(name, "ethernet1/1");
    EXPECT_FALSE(cli_fq_get_interface(fq("|ex|show interface ethernet1/1"), name));
    EXPECT_TRUE(cli_fq_get_router_fullname(fq("|router ospf 7|area 0"), name));
    EXPECT_EQ(name, "ospf-7");
    EXPECT_TRUE(cli_fq_get_profile_type(fq("|port-profile type port-channel p|mtu 1"), name));
    EXPECT_EQ(name, "port-channel");
    EXPECT_TRUE(cli_fq_get_vlan_id(fq("|vlan 12|name x"), id));
    EXPECT_EQ(id, 12u);
    // A range names no single id.
    EXPECT_FALSE(cli_fq_get_vlan_id(fq("|vlan 12-14"), id));
}

} // namespace
