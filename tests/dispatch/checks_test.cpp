#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/history_groups.h"
#include "cli_private/dispatch/line_aaa.h"
#include "platform/aaa/aaa_rules.h"
#include "platform/aaa/role_check.h"
#include "platform/editor/editor.h"
#include "platform/interfaces/if_index.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/values/text.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

class Checks : public dispatcher_fixture_c {
protected:
    Checks()
    {
        configuration("login <user> [code <code>] key <password>",
                      R"(string <user> "User"; password <password> "Password";
                         string <code> "Code"; obfuscate-log <code>)");
    }

    void become(const char* user)
    {
        set_text_field(g_cli_user_name, user);
        qel_set_user_session_permission(qel_init_user_role_info(user));
        g_cli_role_security_mode = 1;
    }
};

TEST_F(Checks, ARoleThatDeniesACommandKeepsItFromItsComponent)
{
    root.write(AAA_RULES_FILE,
               "role helper like network-admin\n deny configure terminal ; hostname *\n"
               " deny configure terminal ; vlan 6\n"
               "user bob helper\n");
    become("bob");
    prepare({"configure", "vlan 5"});
    EXPECT_EQ(run("hostname a"), CLI_ERROR_PERMISSION);
    EXPECT_THAT(output, testing::StartsWith("% Permission denied"));
    EXPECT_THAT(components.sent, IsEmpty());
    EXPECT_THAT(accounted, IsEmpty());

    g_cli_role_master_key_mode = 1;
    EXPECT_EQ(run("hostname a"), CLI_OK);
    EXPECT_EQ(run("hostname a"), CLI_ERROR_PERMISSION);

    // Listing what is denied: a denied mode takes the lines inside it along.
    g_cli_verify_mode = g_cli_role_bypass_global = 1;
    std::string listing;
    for (const char* line : {"vlan 6", "name a", "vlan 5", "name a"})
        listing += (run(line), output.empty() ? "permitted\n" : output);
    EXPECT_EQ(listing, " % Denied\n % Denied\npermitted\npermitted\n");
}

TEST_F(Checks, AuthorizationOverridesRolesAndNeverSeesASecret)
{
    root.write(AAA_RULES_FILE, "user bob network-operator\nauthorization config\n"
                               "authorize bob permit hostname *\nauthorize bob deny login *\n");
    prepare({"configure"});
    become("bob");
    g_cli_cmd_by_user = 1;
    g_cli_tacacs_authorization = author_config;
    EXPECT_EQ(run("hostname a"), CLI_ERROR);
    EXPECT_THAT(output, HasSubstr("queue not initialized"));

    const zeq_binding_c queue(ZEQ_SAP_ANY, "test");
    cmd_q = queue.get();
    EXPECT_EQ(run("hostname a"), CLI_OK) << output;
    EXPECT_EQ(run("vlan 5"), CLI_ERROR_PERMISSION);
    EXPECT_EQ(run("login ada code 4711 key hunter2"), CLI_ERROR);
    EXPECT_THAT(output, testing::StartsWith("Error: AAA authorization failed for command: login "
                                            "ada code ******** key ********, "));
    EXPECT_THAT(components.take(), ElementsAre("demo: hostname a"));
}

TEST_F(Checks, ALockedConfigurationRefusesWithItsReason)
{
    prepare({"configure"});
    g_cli_config_mode = 0;
    const std::pair<int, const char*> reasons[] = {
        {0, "\n"},
        {2, "Configuration locked. Upgrade in progress\n"},
        {14, "Config mode locked.\n"}};
    for (const auto& [user_mode, text] : reasons) {
        g_cli_user_mode = user_mode;
        EXPECT_EQ(run("hostname a"), CLI_ERROR_PERMISSION);
        EXPECT_EQ(output, text);
    }
    g_cli_execution_mode = QEL_EXEC_FILE;
    EXPECT_EQ(run("configure"), CLI_ERROR_PERMISSION);
    EXPECT_EQ(output, "");
    EXPECT_THAT(components.sent, IsEmpty());

    g_cli_term_lock = 1;
    prepare({"show vlan", "configure", "hostname a"});
}

TEST_F(Checks, NothingIsUndoneForALineThatIsRefused)
{
    // No server runs here, so an attempt to undo fails, and says so.
    configuration("purge", "attribute send-expunged");
    prepare({"configure"});
    g_cli_config_mode = 0;
    EXPECT_EQ(run("purge"), CLI_ERROR_PERMISSION);
    EXPECT_THAT(output, Not(HasSubstr("negate")));

    g_cli_config_mode = 1;
    EXPECT_EQ(run("purge"), CLI_ERROR);
    EXPECT_EQ(output, "% cli: couldn't dispatch all negate commands for 'purge'\n");
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(Checks, OnlyTheActiveSupervisorIsConfigured)
{
    g_cli_sup_state = SUP_STATE_STANDBY;
    EXPECT_EQ(run("configure"), CLI_ERROR);
    EXPECT_EQ(output, "configuration is only allowed on active supervisor\n");
    g_cli_sup_state = SUP_STATE_ACTIVE;
    EXPECT_EQ(run("configure"), CLI_OK);
    EXPECT_EQ(output, "Enter configuration commands, one per line.  End with CNTL/Z.\n");
}

TEST_F(Checks, VerifyingMovesThroughModesAndSendsNothing)
{
    command("terminal no verify-only");
    g_cli_verify_mode = 1;
    prepare({"configure"});
    for (const char* line : {"vlan 5", "name a", "show vlan"}) {
        EXPECT_EQ(run(line), CLI_OK);
        EXPECT_EQ(output, "% Success\n");
    }
    EXPECT_EQ(mode(), CLI_VLAN_MODE);
    EXPECT_THAT(recorder.lines, IsEmpty());
    EXPECT_THAT(accounted, IsEmpty());

    run("end");
    run("terminal no verify-only");
    EXPECT_THAT(components.take(), ElementsAre("demo: end", "demo: terminal no verify-only"));
}

TEST_F(Checks, BootstrapRunsOnlyItsOwnCommands)
{
    configuration("snmp-server {enable traps | contact}", "attribute bootstrap-cmd");
    prepare({"configure"});
    g_cli_bootstrap_command_mode = 1;
    EXPECT_EQ(run("hostname a"), CLI_OK);
    EXPECT_EQ(output, "Bootstrap command skipped: [hostname a]\n");
    run("snmp-server contact");

    g_cli_execution_filter = 0x20008000;
    run("snmp-server contact");
    EXPECT_EQ(output, "Bootstrap SNMP command skipped: [snmp-server contact]\n");
    run("snmp-server enable traps");
    EXPECT_THAT(components.take(),
                ElementsAre("demo: snmp-server contact", "demo: snmp-server enable traps"));
}

TEST_F(Checks, ACommandFileShowsItsLines)
{
    g_cli_execution_mode = QEL_EXEC_FILE_ECHOED;
    run("sh vl");
    EXPECT_EQ(output, "`sh vl`\n");
    g_cli_execution_mode = QEL_EXEC_FILE;
    run("sh vl");
    EXPECT_EQ(output, "");
}

TEST_F(Checks, ATypedSecretIsKeptOnlyEncryptedOrMasked)
{
    GetLine* editor = gl_create(200);
    set_gl_in_libtparser(editor);
    prepare({"configure"});
    const std::string line = "login ada code 4711 key hunter2";
    gl_add_history_line(editor, line.c_str());

    ASSERT_EQ(run(line), CLI_OK) << output;
    EXPECT_THAT(recorder.lines, ElementsAre(testing::MatchesRegex(".*code 4711 key 5 \\$[^ ]+")));
    EXPECT_THAT(components.take(), ElementsAre(Not(HasSubstr("hunter2"))));
    EXPECT_THAT(accounted,
                ElementsAre("configure terminal ; login ada code ******** key ******** (SUCCESS)"));
    EXPECT_EQ(gl_history_entries(editor).back().line, "!CMD: PASSWORD statement not printed");

    // Where passwords are stored as typed, the recorder is told; messages still hide them.
    server.encrypt_passwords = 0;
    run("login ada key hunter2");
    EXPECT_EQ(recorder.lines.back(), "|ex|conf|login ada key 0 hunter2 (clear)");
    components.answer = [](auto&, auto&) { return CLI_ERROR_TIMEOUT; };
    run("login ada key hunter2");
    EXPECT_EQ(output, "% cli: login ada key ******** timed out\n");
    set_gl_in_libtparser(nullptr);
    gl_destroy(editor);
}

TEST_F(Checks, ARecordNamesTheModesTheCommandAndItsPipes)
{
    command("quiet", "attribute dont-account");
    command("reload", "attribute pre-account");
    command("show audit", "attribute account");
    for (const char* line :
         {"show vlan", "quiet", "reload", "show audit | scp host password hunter2 | grep a;b",
          "configure terminal", "interface ethernet1/1", "description a;b", "show audit", "exit"})
        EXPECT_EQ(run(line), CLI_OK) << line << output;
    EXPECT_THAT(
        accounted,
        ElementsAre("reload (REDIRECT)",
                    "show audit | scp host password ******** | grep a\\;b (SUCCESS)",
                    "configure terminal ; interface ethernet1/1 (SUCCESS)",
                    "configure terminal ; interface ethernet1/1 ; description a\\;b (SUCCESS)",
                    "show audit (SUCCESS)"));

    // Outside a line there is nothing to account, and a failure stays one.
    EXPECT_EQ(accounting_log_command(CLI_ERROR_TIMEOUT, false), CLI_ERROR_TIMEOUT);
}

TEST_F(Checks, ARecordLeavesOutTheMembersThatFailed)
{
    configuration("pool <ids>",
                  R"(integer-mrange <ids> "Ids" 1 99; chmode "/exec/configure/line")");
    command("fill", "", "/exec/configure/line");
    prepare({"configure", "pool 1-5,9"});
    std::vector<cmd_range_t> failing{{3, 3}, {9, 9}};
    components.answer = [&](auto&, auto&) {
        qel_add_failed_ranges({0, failing, failed_range_kind_t::integers, "<ids>"});
        return CLI_OK_SOME_FAILED;
    };

    EXPECT_EQ(run("fill"), CLI_OK_SOME_FAILED);
    failing = {{1, 9}};
    run("fill");
    EXPECT_THAT(accounted, ElementsAre("configure terminal ; pool 1-2,4-5 ; fill (SUCCESS)",
                                       "configure terminal ; pool 1-5,9 ; fill (FAILURE)"));
}

TEST_F(Checks, InterfacesThatReturnToTheirDefaultsAreListedByOutcome)
{
    prepare({"configure"});
    g_cli_default_intf_mode = 1;
    prepare({"interface ethernet1/1", "description a", "interface ethernet1/2"});
    components.answer = [](auto&, auto&) { return CLI_ERROR; };
    run("description b");
    const uint32_t first = if_index_from_name("ethernet1/1");
    EXPECT_THAT(g_dyn_success_if_list, ElementsAre(first, first + 1));
    EXPECT_THAT(g_dyn_failed_if_list, ElementsAre(first + 1));

    EXPECT_EQ(printed_by([] {
                  for (uint32_t i = 1; i <= 256; ++i)
                      add_to_failed_interface_list(i);
              }),
              "Error: too many interfaces\n");
}

} // namespace
