/*
 * Checks who may run which command, as decided by a rules file, by command authorization and by
 * static roles. Most tests write the rules beneath a temporary root and then ask about a uid that
 * the rules name by number, either for a whole command or for one entry of the help. The help
 * checks read the session's permission, so that has to be set from the rules first. Static roles
 * are added through free functions and are not part of the fixture.
 */
#include "platform/aaa/aaa_rules.h"
#include "platform/aaa/authorization.h"
#include "platform/aaa/identity.h"
#include "platform/aaa/role_check.h"
#include "platform/interfaces/if_index.h"
#include "platform/values/fq.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr uid_t guest = 3999999; // the host has no name for it, so the rules call it by number

std::string fq(std::string text)
{
    std::ranges::replace(text, '|', CLI_FQ_SEPARATOR);
    return CLI_FQ_EXEC_ROOT + (CLI_FQ_SEPARATOR + text);
}

class roles : public testing::Test {
protected:
    // `role` continues the line "role r", hence the blank that callers put first, and may go on
    // with rule lines of its own. `more` follows the user line and holds lines that belong to no
    // role.
    void give_guest(const std::string& role, const std::string& more = "")
    {
        root.write(AAA_RULES_FILE, "role r" + role + "\nuser 3999999 r\n" + more);
    }

    static bool guest_may(const char* command, const role_attribute_table_* touched = nullptr)
    {
        return aaa_uid_may_run(guest, fq(command), 0, touched);
    }

    // Tells whether help would offer `name` after `line` has been typed in `mode`; an empty mode
    // is the exec level.
    static bool offered(const char* mode, const char* line, const char* name, unsigned scope = 0)
    {
        // `fq("")` would leave a separator at the end of the root, so the exec level is given as
        // the bare root.
        const std::string mode_fq = *mode ? fq(mode) : CLI_FQ_EXEC_ROOT;
        cli_role_parse_info_t info;
        set_cli_role_parse_info(info, line, mode_fq, name, nullptr, scope);
        return check_help_entry_permission(info) == 1;
    }

    // GoogleTest builds a new fixture for each test, so the rules that one test writes do not
    // reach the next.
    temp_root_c root;
};

TEST_F(roles, without_rules_the_owner_administers_and_others_only_look)
{
    EXPECT_TRUE(aaa_uid_may_run(geteuid(), fq("conf|hostname x")));
    EXPECT_EQ(aaa_user_privilege(aaa_user_name(geteuid())), 15);
    EXPECT_TRUE(guest_may("show vlan"));
    EXPECT_TRUE(aaa_uid_may_run(guest, fq("ping a"), static_role::all));
    for (const char* command :
         {"conf|hostname x", "configure terminal", "reload", "show running-config"})
        EXPECT_FALSE(guest_may(command)) << command;
    // The scope that lets the guest run "ping" opens nothing inside configuration mode, not even a
    // command that starts with "show".
    EXPECT_FALSE(aaa_uid_may_run(guest, fq("conf|show x"), static_role::all));
    EXPECT_FALSE(aaa_uid_may_run(guest, fq("show x"), static_role::admin_only));
}

TEST_F(roles, the_first_rule_that_applies_decides)
{
    give_guest(" like network-operator\n"
               "  deny configure terminal ; vlan 1\n"
               "  permit configure terminal ; vlan *\n"
               "  permit configure terminal ; interface * ; description *\n"
               "  deny show users");
    // VLAN 1 meets the deny before "vlan *" could permit it, while VLAN 10 passes on to the
    // permit. The interface rule opens the mode only as the way to a description: entering
    // loopback1 is permitted, but removing it or shutting it down is not. A "no" form is judged by
    // the rule for the command it negates.
    const std::pair<const char*, bool> cases[] = {
        {"configure terminal", true},
        {"conf|vlan 10|name x", true},
        {"conf|no vlan 10", true},
        {"conf|vlan 1|name x", false},
        {"conf|no vlan 1", false},
        {"conf|interface loopback1", true},
        {"conf|no interface loopback1", false},
        {"conf|interface loopback1|no description", true},
        {"conf|interface loopback1|shutdown", false},
        {"conf|hostname x", false},
        {"show vlan", true},
        {"show users", false},
    };
    for (const auto& [command, permitted] : cases)
        EXPECT_EQ(guest_may(command), permitted) << command;

    // The entries below are judged by the session's permission, which is built here from the
    // guest's rules.
    qel_set_user_session_permission(qel_init_user_role_info("3999999"));
    EXPECT_TRUE(offered("", "con", "configure", static_role::admin));
    EXPECT_FALSE(offered("", "", "reload", static_role::admin));
    // The number is offered although VLAN 1 is denied, since other values in the range are
    // permitted.
    EXPECT_TRUE(offered("conf", "vl ", "<1-4094>", static_role::admin));
    EXPECT_FALSE(offered("conf", "", "hostname", static_role::admin));
    EXPECT_FALSE(role_user_has_write_perm());
    cli_user_static_role_add(static_role::network_admin);
    // The rules still refuse "hostname"; the static role added just before is what makes the entry
    // appear.
    EXPECT_TRUE(offered("conf", "", "hostname", static_role::admin));
}

TEST_F(roles, lists_bound_what_arguments_and_modes_name)
{
    // The two VLAN ranges adjoin, so a command that touches 10-20 is covered although neither
    // range holds it alone.
    give_guest(" like network-admin\nvlans 10-15, 16-20\nvsans 3\nvrfs red\n"
               "interfaces ethernet1/1-4");
    const auto port = if_index_from_name;
    const std::pair<std::function<void(role_attribute_table_*)>, bool> cases[] = {
        {[](auto* table) { role_vlan_range_union(table, 10, 20); }, true},
        {[](auto* table) { role_vlan_range_union(table, 10, 30); }, false},
        {[](auto* table) { role_vsan_range_union(table, 3, 3); }, true},
        {[](auto* table) { role_vsan_range_union(table, 10, 10); }, false},
        {[](auto* table) { role_vrf_entry_union(table, "red"); }, true},
        {[](auto* table) { role_vrf_entry_union(table, "blue"); }, false},
        {[=](auto* table) { role_intf_range_union(table, port("eth1/2"), port("eth1/4")); }, true},
        {[=](auto* table) { role_intf_range_union(table, port("eth1/4"), port("eth1/5")); }, false},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        // The unions add to a table, so each case needs an empty one; otherwise a refused range
        // would also spoil the cases after it.
        role_attribute_table_ touched;
        cases[i].first(&touched);
        EXPECT_EQ(guest_may("conf|command", &touched), cases[i].second) << i;
    }
    // No table is passed here: the interface and the VLAN are taken from the modes in the command
    // itself.
    EXPECT_TRUE(guest_may("conf|interface ethernet1/4|shutdown"));
    EXPECT_FALSE(guest_may("conf|interface ethernet1/5|shutdown"));
    EXPECT_FALSE(guest_may("conf|vlan 21|name x"));
    EXPECT_FALSE(aaa_uid_is_admin(guest));
}

TEST_F(roles, a_list_that_enters_a_mode_is_checked_whole)
{
    give_guest(" like network-admin\nvlans 10-20\ninterfaces ethernet1/1-4");
    EXPECT_TRUE(guest_may("conf|vlan 10-12,20|name x"));
    // Part of the list is permitted, but 21-30 lie outside 10-20, and one value outside refuses
    // the whole.
    EXPECT_FALSE(guest_may("conf|vlan 10-30|name x"));
    EXPECT_TRUE(guest_may("conf|interface ethernet1/1-2,ethernet1/4|shutdown"));
    EXPECT_FALSE(guest_may("conf|interface ethernet1/1,ethernet1/4-5|shutdown"));
}

TEST_F(roles, a_faulty_file_grants_nothing_but_leaves_the_owner_in)
{
    give_guest(" like network-admin");
    EXPECT_TRUE(guest_may("reload"));
    // The misspelt keyword is intended. It voids the good lines as well, and the guest even loses
    // "show vlan", which he has when there are no rules at all.
    give_guest(" like network-admin\ndney reload");
    EXPECT_FALSE(guest_may("reload"));
    EXPECT_FALSE(guest_may("show vlan"));
    EXPECT_TRUE(aaa_uid_is_admin(geteuid()));
}

TEST_F(roles, command_authorization_decides_before_roles)
{
    give_guest(" like network-operator",
               "authorization exec\nauthorize 3999999 permit reload\nauthorize * deny show vlan *");
    aaa_author_config_t config;
    ASSERT_EQ(aaa_cmd_author_config_update(config), 0);
    ASSERT_EQ(config.count, 2u);
    EXPECT_EQ(config.methods[0], AAA_AUTHOR_EXEC_COMMAND);
    // Neither authorize line matches "show users", so the decision is left to the roles.
    EXPECT_EQ(aaa_cmd_authorize("3999999", " show users", AAA_AUTHOR_EXEC_COMMAND),
              AAA_AUTHOR_USE_LOCAL_ROLES);
    EXPECT_TRUE(guest_may("reload"));
    // The role alone would permit this, as network-operator may show VLANs; the authorize line for
    // "*" comes first.
    EXPECT_FALSE(guest_may("show vlan id 1"));
    EXPECT_FALSE(guest_may("conf|reload"));
    EXPECT_EQ(aaa_user_privilege("3999999"), 1);
}

TEST(static_roles, a_command_is_available_only_where_its_scope_says)
{
    using namespace static_role;
    cli_user_static_role_redundancy(SUP_STATE_STANDBY);
    cli_user_static_role_add(config_session);
    // With the state standby and the role config_session, a scope passes when it names no state or
    // the current one, and no role that the session lacks. So active fails on the state, and
    // config_terminal on the role.
    EXPECT_EQ(check_state_dep_static_role(0), 1);
    EXPECT_EQ(check_state_dep_static_role(standby | all), 1);
    EXPECT_EQ(check_state_dep_static_role(active | all), 0);
    EXPECT_EQ(check_state_dep_static_role(standby | config_terminal), 0);
    EXPECT_EQ(check_state_dep_static_role(standby | config_session), 1);
    cli_user_static_role_add(port_profile);
    // Adding port_profile withdraws what config_session alone had made available.
    EXPECT_EQ(check_state_dep_static_role(standby | config_session), 0);
}

} // namespace
