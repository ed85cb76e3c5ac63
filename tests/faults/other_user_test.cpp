// What another user of the machine can do. Only root can become one, so only root has these tests.

#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/daemon/requests.h"
#include "platform/aaa/aaa_rules.h"
#include "platform/aaa/accounting_log.h"
#include "platform/aaa/password.h"
#include "platform/memory/segment.h"
#include "platform/runtime/component.h"
#include "platform/runtime/system_manager.h"
#include "platform/runtime/tty_message.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/system/syserr.h"
#include "platform/system/users.h"
#include "platform/transport/command_wire.h"
#include "platform/values/fq.h"
#include "tests/faults/faults.h"
#include "tests/support/terminal_session.h"

#include <grp.h>
#include <unistd.h>

using namespace testing;

namespace {

std::string fq_of(std::string fq, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        (fq += CLI_FQ_SEPARATOR) += line;
    return fq;
}

/// Sends a message as it is, where a shell would go through the relay.
int send_directly(zeq_sap_t sap, const char* handler, msg_c msg)
{
    const zeq_binding_c own(ZEQ_SAP_ANY, "intruder");
    uint32_t token = 0;
    if (cli_wire_send(own.get(), sap, handler, CLI_REASON_EXECUTE, msg, &token) != CLI_OK)
        return CLI_ERROR_MSG_QUE;
    while (const auto response = zeq_receive(own.get(), {std::chrono::seconds(60), token}))
        if (!zeq_has_more(response.get()))
            return cli_wire_read_reply(response.get(), msg);
    return CLI_ERROR_TIMEOUT;
}

class other_user : public TestWithParam<uid_t> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sw.shell("configure\nhostname mine\npeer-key secret\nvlan 10\nvlan 20\nend\n"
                           "write memory")
                      .status,
                  0);
    }

    /// The checks in `body` count as the test's. A member of the switch's users holds their
    /// group; the services refuse all others at once.
    void as_other(const std::function<void()>& body, bool member = true) const
    {
        std::fflush(stdout);
        child_process_c child([&] {
            const std::vector<gid_t> groups(member, *cli_users_group());
            if (setgroups(groups.size(), groups.data()) != 0 || setgid(GetParam()) != 0 ||
                setuid(GetParam()) != 0)
                return 2;
            body();
            std::fflush(stdout);
            return int{HasFailure()};
        });
        EXPECT_EQ(child.wait(), 0);
    }

    const test_switch_c sw{FAULT_DEFINITIONS};
};

TEST_P(other_user, changes_nothing_by_any_message)
{
    const std::string listing = sw.running_config(), saved = sw.read(CLI_STARTUP_CONFIG);
    const zeq_sap_t demo = cli_get_comp_sap("demo");
    background_shell_c shell;
    ASSERT_TRUE(shell.catches_up());
    const std::string shell_tag = std::to_string(shell.pid());
    const zeq_sap_t shell_sap = cli_get_comp_sap(("clic-" + shell_tag).c_str());
    ASSERT_GT(shell_sap, 0);

    as_other([&] {
        using namespace server_request;
        const std::string change = fq_of(CLI_FQ_CONFIG_ROOT, {"hostname theirs"});
        const std::string look = fq_of(CLI_FQ_EXEC_ROOT, {"show hostname"});
        msg_c msg;
        msg.set(field::sender_uid, 0);
        msg.set(field::session_username, "root");
        msg.set(field::original_command, "demo_hostname");
        msg.set(field::target_sap, demo);
        msg.set(field::component, "clic");
        msg.set(field::tag, shell_tag);
        msg.set("<name>", "theirs");
        for (const std::string& fq : {change, look, fq_of(look, {"hostname theirs"})}) {
            msg.set(field::fq_command, fq);
            for (const char* handler :
                 {register_component, unregister_component, set_feature, change_token, set_range,
                  set_keyword, db_add_command, db_del_command_line, db_del_command_name,
                  get_running_config, write_memory, erase_startup, replace_startup, commit_confirm,
                  stop_commit_confirm, CLI_RELAY_HANDLER, "clis_show_running_config"})
                EXPECT_EQ(send_directly(ZEQ_SAP_CLI_SERVER, handler, msg), CLI_ERROR_PERMISSION)
                    << handler << " " << fq;
            // These take any command that the user may run; the listing shows what they did.
            for (const char* handler : {db_handle_command, db_dispatch_negate, CLI_PROXY_HANDLER})
                EXPECT_NE(send_directly(ZEQ_SAP_CLI_SERVER, handler, msg), CLI_ERROR_MSG_QUE)
                    << handler << " " << fq;
        }
        EXPECT_LT(send_directly(demo, "demo_hostname", msg), 0);
        // A shell answers only between its lines.
        const zeq_binding_c own(ZEQ_SAP_ANY, "intruder");
        for (const char* handler : {"clic_exit", "clic_quit"})
            cli_wire_send(own.get(), shell_sap, handler, CLI_REASON_EXECUTE, msg, nullptr);

        msg.set(field::fq_command, look);
        msg.set(field::original_command, "demo_show_hostname");
        EXPECT_EQ(send_directly(ZEQ_SAP_CLI_SERVER, CLI_RELAY_HANDLER, msg), CLI_OK);
    });

    EXPECT_TRUE(shell.catches_up());
    EXPECT_EQ(sw.running_config(), listing);
    EXPECT_EQ(sw.read(CLI_STARTUP_CONFIG), saved);
    EXPECT_EQ(sw.shell("show hostname").output, "mine\n");
}

TEST_P(other_user, is_obeyed_by_neither_the_shell_daemon_nor_the_system_manager)
{
    ASSERT_EQ(sw.configure("item 5").status, 0);
    const std::string saved = sw.read(CLI_STARTUP_CONFIG);
    terminal_session_c owner;
    ASSERT_TRUE(owner.prompts("mine#"));

    as_other([&] {
        const zeq_binding_c own(ZEQ_SAP_ANY, "intruder");
        const int refused = syserr_status(EACCES);
        EXPECT_EQ(qeld_store_alias(own.get(), "show", "reload"), refused);
        EXPECT_EQ(qeld_store_variable(own.get(), "theirs", "x"), refused);
        EXPECT_EQ(qeld_store_hostname(own.get(), "theirs"), refused);
        EXPECT_EQ(qeld_store_privilege(own.get(), false), refused);
        EXPECT_EQ(qeld_store_setting(own.get(), qeld_setting_t::vty_timeout, 1), refused);
        EXPECT_EQ(qeld_raise_event(own.get(), ZEQ_OPC_DRIVER_RESET, "", 0), refused);
        const auto written =
            zeq_request(own.get(), ZEQ_SAP_SHELL_DAEMON, SYSMGR_FAST_WRITE_OPCODE,
                        zeq_bytes(sysmgr_fast_write_t{7, 0}), std::chrono::seconds(60));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(zeq_payload_as<sysmgr_fast_write_t>(written.get())->status, refused);

        msg_c msg;
        msg.set(field::session_username, "root");
        msg.set(field::tty_name, "/dev/console");
        msg.set("all", "");
        msg.set("<msg>", "reboot now");
        msg.set(field::original_command, CLI_TTY_WRITE_REQUEST);
        msg.set(field::target_sap, cli_get_comp_sap(CLI_SYSTEM_MANAGER_COMPONENT));
        EXPECT_EQ(send_directly(cli_get_comp_sap(CLI_SYSTEM_MANAGER_COMPONENT),
                                CLI_TTY_WRITE_REQUEST, msg),
                  CLI_ERROR_PERMISSION);
        EXPECT_EQ(send_directly(ZEQ_SAP_CLI_SERVER, CLI_RELAY_HANDLER, msg), CLI_ERROR_PERMISSION);
    });

    EXPECT_THAT(owner.run("show cli alias", "mine#"), Not(HasSubstr("reload")));
    EXPECT_THAT(owner.screen(), Not(HasSubstr("reboot now")));
    EXPECT_EQ(sw.read(CLI_STARTUP_CONFIG), saved);
    const program_result_t shown = sw.shell("show cli variables\nshow hostname");
    EXPECT_THAT(shown.output, AllOf(Not(HasSubstr("theirs")), HasSubstr("mine")));
}

TEST_P(other_user, opens_no_secret_and_writes_no_state)
{
    ASSERT_TRUE(sw.exists(DREFT_KEY_FILE));
    as_other(
        [&] {
            for (const char* path : {DREFT_KEY_FILE, CLI_STARTUP_CONFIG})
                EXPECT_NE(access(cli_host_path(path).c_str(), R_OK), 0) << path;
            for (const char* path : {CLI_SERVER_SEGMENT_PATH, "/var/run", "/var/store", "/orva/etc",
                                     "/orva/etc/cli", "/bootflash/routing-sw", "/var/run/zeq"})
                EXPECT_NE(access(cli_host_path(path).c_str(), W_OK), 0) << path;
            EXPECT_LT(zeq_listen(zeq_bind(ZEQ_SAP_CLI_SERVER, "intruder")), 0);
        },
        false);
}

TEST_P(other_user, with_a_role_stays_within_it)
{
    sw.write(AAA_RULES_FILE, "role lab like network-admin\n deny configure terminal ; hostname *\n"
                             " vlans 10\nuser * lab\n");
    as_other([&] {
        const auto configure = [](std::initializer_list<const char*> lines, const char* comment) {
            msg_c msg;
            msg.set(field::fq_command, fq_of(CLI_FQ_CONFIG_ROOT, lines));
            msg.set(field::comment, comment);
            return send_directly(ZEQ_SAP_CLI_SERVER, CLI_PROXY_HANDLER, msg);
        };
        EXPECT_EQ(configure({"vlan 10", "name ours"}, "!! fine"), CLI_OK);
        EXPECT_EQ(configure({"vlan 20", "name theirs"}, ""), CLI_ERROR_PERMISSION);
        EXPECT_EQ(configure({"vlan 10,20", "name theirs"}, ""), CLI_ERROR_PERMISSION);
        EXPECT_EQ(configure({"hostname theirs"}, ""), CLI_ERROR_PERMISSION);
        // Lines that would be read as commands at the next start.
        configure({"item 1"}, "!! x\nhostname theirs");
        configure({"item 2"}, "hostname theirs");
        configure({"interface ethernet1/1", "description x\nhostname theirs"}, "");
    });
    ASSERT_EQ(sw.shell("write memory").status, 0);
    sw.stop();
    sw.start();
    EXPECT_THAT(sw.running_config(), AllOf(HasSubstr("name ours"), HasSubstr("hostname mine")));
}

TEST_P(other_user, sees_no_configuration_that_its_role_keeps_from_it)
{
    sw.write(AAA_RULES_FILE,
             "role lab like network-admin\n deny show running-config\nuser * lab\n");
    as_other([&] {
        const std::pair<const char*, const char*> requests[] = {
            {"clis_show_running_config", "show running-config"},
            {"clis_show_startup_config", "show startup-config"},
        };
        for (const auto& [handler, command] : requests) {
            msg_c msg;
            msg.set(field::fq_command, fq_of(CLI_FQ_EXEC_ROOT, {command}));
            EXPECT_EQ(send_directly(ZEQ_SAP_CLI_SERVER, handler, msg), CLI_ERROR_PERMISSION)
                << command;
        }
    });
}

TEST_P(other_user, whose_role_keeps_the_configuration_from_it_still_saves_it)
{
    ASSERT_EQ(sw.shell("configure\npeer-key later").status, 0);
    sw.write(AAA_RULES_FILE,
             "role lab like network-admin\n deny show running-config *\nuser * lab\n");
    const std::string before = sw.read(CLI_STARTUP_CONFIG);
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        as_other([&] {
            const program_result_t result =
                sw.shell(std::string("copy running-config startup-config\n") + answer);
            EXPECT_EQ(result.status, 0) << result.output << result.errors;
            EXPECT_THAT(result.output + result.errors, Not(HasSubstr("Couldn't")));
        });
        EXPECT_EQ(sw.read(CLI_STARTUP_CONFIG) == before, *answer == 'n');
    }
    EXPECT_THAT(sw.read(CLI_STARTUP_CONFIG),
                HasSubstr("Command: copy running-config startup-config"));
}

TEST_P(other_user, begins_at_the_privilege_level_that_its_line_states)
{
    sw.write(AAA_RULES_FILE, "role lab like network-admin\nuser * lab privilege 1\n");
    as_other([&] {
        const program_result_t result = sw.shell("show privilege\nenable\nshow privilege");
        EXPECT_EQ(result.output, "Current privilege level is 1\n"
                                 "% Permission denied for privilege level 15\n"
                                 "Current privilege level is 1\n")
            << result.errors;
    });
}

TEST_P(other_user, is_told_why_its_aliases_cannot_be_kept)
{
    sw.write(AAA_RULES_FILE, "user * network-operator\n");
    as_other([&] {
        const program_result_t result = sw.shell("terminal alias persist zz show vlan");
        EXPECT_THAT(result.errors, HasSubstr(".rc.cli\n% Permission denied\n"));
    });
}

TEST_P(other_user, that_is_no_user_of_the_switch_is_served_by_no_service)
{
    const zeq_sap_t demo = cli_get_comp_sap("demo");
    for (const bool member : {true, false}) {
        SCOPED_TRACE(member ? "a member" : "no member");
        as_other(
            [&] {
                msg_c msg;
                msg.set(field::target_sap, demo);
                msg.set(field::fq_command, fq_of(CLI_FQ_EXEC_ROOT, {"show hostname"}));
                msg.set(field::original_command, "demo_show_hostname");
                EXPECT_EQ(send_directly(ZEQ_SAP_CLI_SERVER, CLI_RELAY_HANDLER, msg) == CLI_OK,
                          member);
                const zeq_binding_c own(ZEQ_SAP_ANY, "intruder");
                const auto answered = [&](zeq_sap_t sap, uint32_t opcode, std::string_view text) {
                    return zeq_request(own.get(), sap, opcode, text, std::chrono::seconds(60)) !=
                           nullptr;
                };
                EXPECT_EQ(answered(ZEQ_SAP_SHELL_DAEMON, QELD_GET_INTERFACE_TABLE, ""), member);
                EXPECT_EQ(answered(ZEQ_SAP_ACCOUNTING, AAA_ACCOUNTING_RECORD_OPCODE,
                                   "show hostname (SUCCESS)"),
                          member);
            },
            member);
    }
}

INSTANTIATE_TEST_SUITE_P(as_root, other_user,
                         ValuesIn(std::vector<uid_t>(geteuid() == 0, uid_t{65534})));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(other_user);

} // namespace
