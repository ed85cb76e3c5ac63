// The profile services, the remote-shell block and the event manager.
#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/mode_operations.h"
#include "cli_private/dispatch/service_requests.h"
#include "cli_tirel/daemon/protocol.h"
#include "platform/runtime/named_lines.h"
#include "platform/runtime/service_records.h"
#include "programs/services/responders.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Services : public dispatcher_fixture_c {
protected:
    Services()
    {
        configuration("pool <n>", R"(integer <n> "Number" 1 9; config-profile-aware;
            chmode "/exec/configure/line")");
        command("size", "config-profile-aware", "/exec/configure/line");
        prepare({"configure"});
    }

    static lines_t profile(const char* directory, const char* name)
    {
        lines_t lines = named_lines_read(directory, name);
        std::ranges::transform(lines, lines.begin(), readable);
        return lines;
    }
};

TEST_F(Services, AConfigurationProfileTakesItsCommandsInPlaceOfTheComponent)
{
    g_config_profile_mode = 1;
    g_config_profile_name = "edge";
    EXPECT_EQ(run("pool 1"), CLI_ERROR);
    EXPECT_EQ(output, "ERROR: Connection refused\n");

    const served_sap_c services(ZEQ_SAP_FABRIC_ACCESS, "qel-services");
    EXPECT_EQ(run("pool 1"), CLI_OK) << output;
    EXPECT_EQ(run("size"), CLI_OK) << output;
    EXPECT_THAT(profile(CONFIG_PROFILE_DIR, "edge"), ElementsAre("|pool 1", "|pool 1|size"));
    EXPECT_EQ(accounted.back(), "configure profile edge ; pool 1 ; size (SUCCESS)");
    EXPECT_THAT(components.sent, IsEmpty());

    g_config_profile_name = "../escape";
    EXPECT_EQ(run("size"), CLI_ERROR);
    run("end");
    EXPECT_EQ(output, "Exit configure profile mode.\n");
    EXPECT_FALSE(g_config_profile_mode);
}

TEST_F(Services, AMaintenanceProfileTakesAllButShowAndLeaving)
{
    command("reload");
    const served_sap_c services(ZEQ_SAP_FABRIC_ACCESS, "qel-services");
    g_maintenance_profile_mode = 1;
    EXPECT_EQ(run("vlan 5"), CLI_ERROR);
    EXPECT_EQ(output, "ERROR: Maintenance Mode failed\n");

    g_maintenance_profile_name = "drain";
    for (const char* line : {"vlan 5", "show vlan", "name a", "reload"})
        run(line);
    EXPECT_EQ(output, "ERROR: command not supported under this mode\n");
    EXPECT_THAT(profile(MAINTENANCE_PROFILE_DIR, "drain"),
                ElementsAre("|vlan 5", "|vlan 5|name a"));
    EXPECT_THAT(components.take(), ElementsAre("demo: show vlan"));

    EXPECT_EQ(run("configure terminal"), CLI_OK);
    EXPECT_FALSE(g_maintenance_profile_mode);
}

TEST_F(Services, ACapturedCommandIsOfferedToTheProfileServiceFirst)
{
    g_cli_redirect_mode = 1;
    {
        const served_sap_c services(ZEQ_SAP_FABRIC_ACCESS, "qel-services");
        EXPECT_EQ(run("pool 1"), CLI_OK);
        EXPECT_THAT(components.take(), ElementsAre("demo: pool 1"));
        EXPECT_THAT(accounted, ElementsAre("configure terminal ; pool 1 (REDIRECT)",
                                           "configure terminal ; pool 1 (SUCCESS)"));
    }

    const served_sap_c silent(ZEQ_SAP_CONFIG_PROFILES, [] {
        const zeq_binding_c handle(ZEQ_SAP_CONFIG_PROFILES, "silent");
        return zeq_receive(handle.get()) ? 0 : 1;
    });
    EXPECT_LT(run("size"), 0);
    EXPECT_EQ(output, "Please check if command was successful using appropriate show commands\n");
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(Services, ARemoteShellRunsWhatTheFabricDoesNotBlock)
{
    root.set("fabric_blocked_commands", "show version, host");
    g_remote_qel = true;
    EXPECT_EQ(run("show version"), CLI_OK);
    EXPECT_EQ(output, "send error!\n");

    const served_sap_c services(ZEQ_SAP_FABRIC_ACCESS, "qel-services");
    EXPECT_EQ(run("sh ver"), CLI_ERROR);
    EXPECT_EQ(output, "Fabric Access does not handle this CLI\n");
    EXPECT_EQ(run("hostname a"), CLI_OK);
    EXPECT_THAT(components.take(), ElementsAre("demo: show version", "demo: hostname a"));
}

TEST_F(Services, TheFabricIsAskedAboutTheBeginningOfALongLine)
{
    const served_sap_c fabric(ZEQ_SAP_FABRIC_ACCESS, [] {
        const zeq_binding_c handle(ZEQ_SAP_FABRIC_ACCESS, "fabric");
        while (const auto request = zeq_receive(handle.get())) {
            const std::string_view line = zeq_payload(request.get());
            const std::string_view answer =
                line.size() == FABRIC_MAX_LINE && line.back() == '\0' ? "TRUE" : "FALSE";
            zeq_reply(handle.get(), request.get(), answer.data(), answer.size());
        }
        return 1;
    });
    EXPECT_EQ(qel_fmgr_is_cli_blocked(std::string(300, 'x').c_str()), 1);
    EXPECT_EQ(qel_fmgr_is_cli_blocked("show version"), 0);
    EXPECT_EQ(qel_fmgr_is_cli_blocked(nullptr), 0);
}

TEST_F(Services, AMaintenanceProfileRunsOnlyLinesThatBeginWithItsOwnWords)
{
    const std::pair<const char*, int> cases[] = {{"showing", 1},
                                                 {"x show", 0},
                                                 {"no system mode maintenance", 1},
                                                 {"no system", 0},
                                                 {"", 0}};
    for (const auto& [line, runs] : cases)
        EXPECT_EQ(filter_unreal_commands(line), runs) << line;

    g_maintenance_profile_mode = 1;
    const auto leave = [] { exit_maintenance_profile_mode("configure session s1", "/exec/x"); };
    EXPECT_EQ(printed_by(leave), "Exit maintenance profile mode.\n");
    EXPECT_EQ(printed_by(leave), "");
    EXPECT_FALSE(g_maintenance_profile_mode);
}

TEST_F(Services, TheEventManagerMayBlockACommand)
{
    g_cli_obr_mode = 1;
    prepare({"hostname unasked"});
    const served_sap_c manager(ZEQ_SAP_SHELL_DAEMON, [] {
        const zeq_binding_c handle(ZEQ_SAP_SHELL_DAEMON, "manager");
        while (const auto request = zeq_receive(handle.get())) {
            const auto* policy = zeq_payload_as<qeld_policy_request_t>(request.get());
            const qeld_policy_reply_t reply{0, readable(policy->command) == "|ex|conf|vlan 1"};
            zeq_reply(handle.get(), request.get(), &reply, sizeof reply);
        }
        return 1;
    });

    EXPECT_EQ(run("vlan 1"), CLI_ERROR_POLICY_BLOCKED);
    EXPECT_EQ(output, "% Command blocked by event manager policy\n");
    EXPECT_THAT(accounted, ElementsAre("configure terminal ; vlan 1 (FAILURE)"));
    EXPECT_EQ(run("vlan 2"), CLI_OK);
    EXPECT_THAT(components.take(), ElementsAre("demo: vlan 2"));
}

} // namespace
