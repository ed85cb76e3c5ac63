/*
 * Checks how a session and its daemon exchange requests, stored settings and notifications. The
 * fixture makes this process a session with an endpoint of its own under a temporary root, and the
 * derived one starts the real daemon as a child and registers with it. A change goes to the
 * daemon, comes back as a message on the endpoint and takes effect when the session's handler is
 * given that message, so a test must handle it before looking at the result. Much of that result
 * is in global variables of the process. The tests without the daemon run their own child in its
 * place or none.
 */
#include "cli_private/common/session_seam.h"
#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/daemon/announcements.h"
#include "cli_tirel/daemon/notifications.h"
#include "cli_tirel/daemon/requests.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/variables/line_parser.h"
#include "cli_tirel/variables/variables.h"
#include "platform/aaa/authorization.h"
#include "platform/aaa/static_role.h"
#include "platform/interfaces/sdb_client.h"
#include "platform/log/debug.h"
#include "platform/system/root.h"
#include "platform/system/syserr.h"
#include "platform/transport/cmi.h"
#include "platform/values/text.h"
#include "tests/tirel/support.h"

#include <algorithm>
#include <csignal>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// This process as a session, without a daemon.
class daemonless_session_c : public testing::Test {
protected:
    void SetUp() override { tirel_var_init_variable_ht(); }
    void TearDown() override { tirel_var_deinit(); }

    // Returns once the daemon's address is bound, since a request sent earlier would find nobody
    // there. A failed assertion leaves this function but not the test that called it.
    void start(const std::function<int()>& daemon_body)
    {
        daemon.emplace(daemon_body);
        ASSERT_TRUE(cli_wait_until(20s, [] { return zeq_sap_is_bound(ZEQ_SAP_SHELL_DAEMON); }));
    }

    // Members are destroyed in reverse order, so the daemon goes first, then the endpoint, and the
    // root they both use last.
    temp_root_c root;
    const zeq_binding_c endpoint{ZEQ_SAP_ANY, "session"};
    const int handle = endpoint.get();
    std::optional<child_process_c> daemon;
};
using WithoutDaemon = daemonless_session_c;

// The same, registered with the real one.
class Daemon : public daemonless_session_c {
protected:
    // Registration comes last, because without a reachable daemon it would end this process.
    void SetUp() override
    {
        daemonless_session_c::SetUp();
        start_qeld();
        qel_register_for_cli_config_updates(handle);
    }

    void start_qeld()
    {
        // A return from execl means that it failed; its -1 then becomes the child's exit status.
        start([] { return execl(program_path("qeld").c_str(), "qeld", nullptr); });
    }
    void restart()
    {
        // The old daemon must be gone before the new one starts. Otherwise the wait for a bound
        // address could be satisfied by the old one.
        kill(daemon->pid(), SIGTERM);
        EXPECT_EQ(daemon->wait(), 0);
        start_qeld();
    }
    // Takes one message and returns what the handler made of it, or -1 when none came within 20
    // seconds. Messages are handled in the order they arrive, so a test calls this once for each
    // change it wants to see.
    int handle_next()
    {
        const auto message = zeq_receive(handle, {.timeout = 20s});
        EXPECT_NE(message, nullptr);
        return message ? qel_handle_cli_config_updates(handle, message.get()) : -1;
    }
    // Sends an event by way of the daemon and handles the notification that comes back, so its
    // effect is visible on return.
    int notify(uint32_t opcode, std::string_view payload = {})
    {
        EXPECT_EQ(qeld_raise_event(handle, opcode, payload.data(), payload.size()), 0);
        return handle_next();
    }
};

TEST_F(Daemon, AVariableReachesARunningSessionAndOutlivesTheDaemon)
{
    // Gives the line after substitution, or an empty text when the parser reports that it replaced
    // nothing.
    const auto substituted = [] {
        return tirel_var_yyparse_cmd_line("ping $(peer)") == 1 ? g_cli_var_cmd_line : "";
    };
    // The variable is set in another process, so this session can learn of it only from the
    // notification.
    child_process_c other([] {
        return tirel_var_persistent_variable(test_block_c({"peer", "10.0.0.1"}).get());
    });
    ASSERT_EQ(other.wait(), 0);
    handle_next();
    EXPECT_STREQ(substituted(), "ping 10.0.0.1");
    // A refused store must leave the old value, which the fetch after the restart confirms.
    EXPECT_NE(qeld_store_variable(handle, "peer", "a rival's"), 0);

    restart();
    // With the session's copy deleted, the value found afterwards can only have come from the
    // daemon's store.
    tirel_var_delete_entry("peer");
    EXPECT_EQ(tirel_variable_configuration_get(handle), 0);
    EXPECT_STREQ(substituted(), "ping 10.0.0.1");

    // A null value deletes the variable, and this too reaches the session as a notification.
    EXPECT_EQ(qeld_store_variable(handle, "peer", nullptr), 0);
    handle_next();
    EXPECT_STREQ(substituted(), "");
}

TEST_F(Daemon, AliasesComeInSeveralReplies)
{
    // Seventy aliases are stored, more than one reply holds. Deleting "A7" removes a7, since case
    // is ignored, and leaves 69.
    for (int i = 0; i < 70; ++i)
        ASSERT_EQ(qeld_store_alias(handle, text_format("a%d", i).c_str(), "show"), 0);
    EXPECT_EQ(qeld_store_alias(handle, "A7", nullptr), 0);
    // An alias text must be one line; a line break in it is refused.
    EXPECT_NE(qeld_store_alias(handle, "bad", "show\nreload"), 0);
    // Only the first of the waiting notifications is handled, so the session knows one alias until
    // it fetches the whole list.
    handle_next();
    EXPECT_EQ(tirel_cmd_alias_count(), 1);

    restart();
    EXPECT_EQ(tirel_alias_configuration_get(handle), 0);
    EXPECT_EQ(tirel_cmd_alias_count(), 69);
}

TEST_F(Daemon, SettingsReachARunningSessionAndOutliveTheDaemon)
{
    ASSERT_EQ(qeld_store_hostname(handle, "edge"), 0);
    EXPECT_EQ(handle_next(), QEL_HOSTNAME_CHANGED);
    EXPECT_STREQ(qel_get_clic_hostname(), "edge");
    EXPECT_NE(qeld_store_hostname(handle, "two words"), 0);

    qeld_store_setting(handle, qeld_setting_t::logout_warning, 60);
    qeld_store_setting(handle, qeld_setting_t::abs_timeout, 10);
    qeld_store_privilege(handle, true);
    // Each of the three settings above sends a notification of its own.
    for (int i = 0; i < 3; ++i)
        handle_next();
    // The limit is 10 minutes and the warning comes 60 seconds before it: 10 * 60 - 60 = 540
    // seconds.
    EXPECT_EQ(g_cli_logout_warning, 540);
    // The flag is put back to 0 here, so that the 1 found after the restart must come from the
    // fetch.
    EXPECT_EQ(std::exchange(g_cli_feature_privilege, 0), 1);

    restart();
    g_cli_role_security_mode = 1;
    EXPECT_EQ(tirel_priv_configuration_get(handle), 0);
    EXPECT_EQ(g_cli_feature_privilege, 1);
    ASSERT_EQ(tirel_cli_configuration_get(handle, &g_qel_cfg_info), 0);
    EXPECT_STREQ(g_qel_cfg_info->hostname, "edge");
    EXPECT_EQ(g_qel_cfg_info->abs_timeout, 10);
}

TEST_F(Daemon, ServesItsTablesAndKeepsTheOldOneWhenGone)
{
    interface_table_entry_* row = nullptr;
    EXPECT_EQ(tirel_intf_table_entry_get("port-channel", if_mask::all, &row), 1);
    void* subtypes = nullptr;
    ASSERT_EQ(tirel_integer_subtype_table_get(handle, &subtypes), 0);
    EXPECT_GT(static_cast<qeld_list_header_t*>(subtypes)->count, 0u);
    // The fetched table is handed to the caller, who has to free it.
    free(subtypes);

    // The false size of 1 makes a new fetch visible: handling the update has to bring the real
    // number back.
    const int rows = std::exchange(g_interface_table_size, 1);
    notify(INTERFACE_TABLE_UPDATE);
    EXPECT_EQ(g_interface_table_size, rows);

    // The event is raised while the daemon lives but handled after its death. The fetch that it
    // asks for then fails, and the old table must stay in use.
    qeld_raise_event(handle, INTERFACE_TABLE_UPDATE, nullptr, 0);
    daemon->kill();
    EXPECT_EQ(output_of([&] { handle_next(); }), "Could not communicate with qeld\n");
    EXPECT_EQ(g_interface_table_size, rows);
}

TEST_F(Daemon, NotificationsSteerTheSession)
{
    notify(AAA_QEL_AUTHOR_NOTIFY, zeq_bytes(aaa_author_config_t{{0, 7, 4}, 3}));
    EXPECT_EQ(std::pair(g_cli_tacacs_authorization, g_cli_author_fallback), std::pair(9, 1));
    // A notification without a payload turns authorization off and leaves the fallback as it was:
    // (9, 1) becomes (0, 1).
    notify(AAA_QEL_AUTHOR_NOTIFY);
    EXPECT_EQ(std::pair(g_cli_tacacs_authorization, g_cli_author_fallback), std::pair(0, 1));

    // The bytes of a string literal include its terminating null, which the handler requires. An
    // empty name removes the variable from the environment.
    notify(CLOCK_SET_TIMEZONE_NOTIF, zeq_bytes("CET-1"));
    EXPECT_STREQ(getenv("TZ"), "CET-1");
    notify(CLOCK_SET_TIMEZONE_NOTIF, zeq_bytes(""));
    EXPECT_EQ(getenv("TZ"), nullptr);

    notify(ZEQ_OPC_MMODE_CHANGED_MAINTENANCE_MODE);
    EXPECT_EQ(g_maintenance_mode, 1);
    notify(ZEQ_OPC_MMODE_CHANGED_NORMAL_MODE);
    EXPECT_EQ(g_maintenance_mode, 0);

    g_cli_lib_debug_filter = trace_bit::general;
    notify(ZEQ_OPC_QEL_UNDEBUG_ALL);
    EXPECT_EQ(g_cli_lib_debug_filter, 0u);

    notify(ZEQ_OPC_FMGR_USER_DISCONNECT, zeq_bytes(int32_t{0}));
    EXPECT_EQ(g_yelt_server_disconnect, 0) << "a session without a peer stays";
}

TEST_F(Daemon, AMalformedNotificationChangesNothing)
{
    // The setting gets a value that the messages below would change if one of them were obeyed.
    // The first has a number that is out of range and the second is too short for its structure.
    g_cli_tacacs_authorization = author_config;
    notify(AAA_QEL_AUTHOR_NOTIFY, zeq_bytes(aaa_author_config_t{{}, 21}));
    notify(AAA_QEL_AUTHOR_NOTIFY, "short");
    EXPECT_EQ(g_cli_tacacs_authorization, author_config);

    setenv("TZ", "UTC", 1);
    // Text passed as a plain view goes without its terminating null, so the handler must not read
    // it as a string.
    notify(CLOCK_SET_TIMEZONE_NOTIF, "unterminated");
    EXPECT_STREQ(getenv("TZ"), "UTC");

    const std::string update(zeq_bytes(qeld_update_header_t{qeld_update_t::alias, 0}));
    // The first update announces an alias and ends after the header. The second has the bytes for
    // one, but its text runs to the end without a null.
    notify(ALIAS_UPDATE, update);
    notify(ALIAS_UPDATE, update + std::string(8, '\0') + std::string(1072, 'x'));
    EXPECT_EQ(tirel_cmd_alias_count(), 0);

    // These notifications are sent with no payload at all; the handler has to drop each and return
    // 0.
    for (const uint32_t needs_payload :
         {ACTIVE_CONFIG_EQUALS_SAVED, ALIAS_UPDATE, PLUG_IN_STUB_RESOLVED, CLOCK_SET_TIMEZONE_NOTIF,
          ZEQ_OPC_FMGR_USER_DISCONNECT, ZEQ_OPC_QEL_ABS_TIMEOUT, ZEQ_OPC_QEL_LOGOUT_WARNING})
        EXPECT_EQ(notify(needs_payload), 0);
}

TEST_F(WithoutDaemon, AMessageOfAnotherUserChangesNothing)
{
    // Only the superuser can send as somebody else. Anyone else becomes a stranger to the switch by
    // taking the superuser's directory for its root.
    constexpr uid_t nobody = 65534;
    const bool superuser = geteuid() == 0;
    ASSERT_EQ(zeq_listen(handle), 0);
    // The child gives up its rights before it binds, so that the message carries the identity of
    // the other user.
    child_process_c stranger([&, session = zeq_sap_get(handle)] {
        if (superuser && setuid(nobody) != 0)
            return 1;
        const zeq_binding_c own(ZEQ_SAP_ANY, "stranger");
        return zeq_send(own.get(), session, AAA_QEL_AUTHOR_NOTIFY, nullptr, 0, nullptr);
    });
    const auto message = zeq_receive(handle, {.timeout = 20s});
    ASSERT_NE(message, nullptr);

    // Had the message been obeyed, its empty payload would have set this to 0.
    g_cli_tacacs_authorization = author_config;
    const std::string own_root = cli_root();
    // The root is changed for the handler's call alone. It is put back at once because the checks
    // and the teardown depend on it.
    cli_set_root(superuser ? own_root : "/usr");
    qel_handle_cli_config_updates(handle, message.get());
    cli_set_root(own_root);
    EXPECT_EQ(g_cli_tacacs_authorization, author_config);
}

TEST_F(Daemon, OnlyThoseWithTheRightChangeAnything)
{
    // Only the superuser can ask as somebody else; anyone else owns this switch and may do it all.
    constexpr uid_t nobody = 65534;
    const bool as_stranger = geteuid() == 0;
    // The user identity is changed before the endpoint is bound, so the daemon sees every request
    // as coming from that user.
    child_process_c user([&] {
        if (as_stranger && setuid(nobody) != 0)
            return -1;
        const zeq_binding_c own(ZEQ_SAP_ANY, "user");
        const int answers[] = {
            qeld_store_alias(own.get(), "show", "reload"),
            qeld_store_variable(own.get(), "ab", "xy"),
            qeld_store_hostname(own.get(), "edge"),
            qeld_store_privilege(own.get(), true),
            qeld_store_setting(own.get(), qeld_setting_t::log_all, 0),
            qeld_raise_event(own.get(), AAA_QEL_AUTHOR_NOTIFY, "", 0),
        };
        const int expected = as_stranger ? syserr_status(EACCES) : 0;
        // The exit status is the number of answers that differ from the expected one: with all six
        // as they should be, 6 - 6 = 0.
        return static_cast<int>(std::ssize(answers) - std::ranges::count(answers, expected));
    });
    EXPECT_EQ(user.wait(), 0);
}

TEST_F(Daemon, TwoNotificationsEndASession)
{
    // The handler is called in a child because it may end its process. It reports 9 only if the
    // handler returns, so 0 means that the session ended by itself.
    const auto exit_code_after = [&](uint32_t opcode, std::string_view payload) {
        qeld_raise_event(handle, opcode, payload.data(), payload.size());
        const auto message = zeq_receive(handle, {.timeout = 20s});
        return child_process_c(
                   [&] { return qel_handle_cli_config_updates(handle, message.get()), 9; })
            .wait();
    };
    EXPECT_EQ(exit_code_after(ZEQ_OPC_DRIVER_RESET, ""), 0);
    const qeld_update_header_t gone{qeld_update_t::context_gone, 0};
    EXPECT_EQ(output_of([&] { exit_code_after(ALIAS_UPDATE, zeq_bytes(gone)); }),
              "Received KVU delete/reload. Exiting shell\n");
}

TEST_F(Daemon, PlugInsAreLoadedWhenAllServicesHaveStarted)
{
    // The name and the library must both be in place before the notification, which is the moment
    // at which plug-ins are looked for.
    root.write("/orva/plugin/7/name", "eth_plugin\n");
    install_probe("/orva/plugin/7/lib/libprobe.so");
    EXPECT_EQ(output_of([&] { notify(ZEQ_OPC_SYSMGR_ALL_SCOPES_STARTED); }),
              "plug-in 7 in /orva/plugin/7\n");
}

TEST_F(Daemon, TheEventPolicyBlocksWholeWords)
{
    // The file is written while the daemon is already running and is still obeyed. Its first line
    // is a comment, so reload stays allowed.
    root.write("/orva/etc/event-policy", "# reload\nno feature\n");
    const auto blocked = [&](const char* fq) {
        qeld_policy_request_t request{};
        set_text_field(request.command, fq);
        const auto reply = zeq_request(handle, ZEQ_SAP_SHELL_DAEMON, QELD_CHECK_EVENT_POLICY,
                                       zeq_bytes(request), 20s);
        return zeq_payload_as<qeld_policy_reply_t>(reply.get())->blocked;
    };
    // The separator stands before each level of the command. "no feature" matches "no feature
    // bgp", where a word ends after it, but not "no features", where the word goes on.
    EXPECT_EQ(blocked("\031ex\031conf\031no feature bgp"), 1u);
    EXPECT_EQ(blocked("\031ex\031conf\031no features"), 0u);
    EXPECT_EQ(blocked("\031ex\031reload"), 0u);
}

TEST_F(Daemon, AFastCopyHasTheConfigurationSaved)
{
    qel_internal_q_handle = handle;
    // Before the notification below there is nothing to save, so the call prints nothing.
    EXPECT_EQ(output_of(tirel_fast_copy_config), "");
    notify(ACTIVE_CONFIG_EQUALS_SAVED, zeq_bytes(qeld_fast_copy_state_t{{}, 1}));

    // The program directory is a link to the build's, which must not be written to.
    ASSERT_EQ(unlink(cli_host_path(CLI_PROGRAM_DIR).c_str()), 0);
    // This script writes down its arguments, so the saved file shows how the shell was called.
    root.write("/orva/bin/qel", "#!/bin/sh\necho \"$@\" >\"$QEL_ROOT/saved\"\n", 0755);
    EXPECT_EQ(output_of(tirel_fast_copy_config), "Performing fast copy of configurationdone.\n");
    EXPECT_EQ(root.read("/saved"), "-c write memory\n");

    root.write("/orva/bin/qel", "#!/bin/sh\nexit 1\n", 0755);
    EXPECT_THAT(output_of(tirel_fast_copy_config), HasSubstr("Fast copy failed: "));
    // A missing daemon has to be reported as a failure too.
    daemon->kill();
    EXPECT_THAT(output_of(tirel_fast_copy_config), HasSubstr(" failed: "));
}

TEST_F(WithoutDaemon, ASessionEndsUnlessItIsForcedOrReadsXml)
{
    // The child returns 0 if registration comes back, so an exit status of 1 shows that
    // registration ended the process.
    const auto register_session = [&] { return qel_register_for_cli_config_updates(handle), 0; };
    EXPECT_EQ(child_process_c(register_session).wait(), 1);

    root.set("forced-mode", "yes");
    EXPECT_THAT(output_of(register_session), HasSubstr("Could not communicate with qeld\n"));
    // In forced mode the session goes on without a table, marked by a size of -1; a session that
    // reads XML falls back to the built-in table.
    EXPECT_EQ(g_interface_table_size, -1);

    g_xmlin_mode = 1;
    register_session();
    EXPECT_EQ(g_interface_table_size, static_interface_table_size);
}

TEST_F(WithoutDaemon, FetchesFailAtOnceAndAfterASilence)
{
    g_cli_role_security_mode = 1;
    int result = 0;
    const auto fetch = [&] { result = tirel_priv_configuration_get(handle); };
    // With nobody at the address the fetch fails at once, and its message differs from the one for
    // a daemon that never answers.
    EXPECT_EQ(output_of(fetch), "tirel_priv_configuration_get:Cannot communicate with qeld\n");
    EXPECT_EQ(tirel_cli_configuration_get(handle, &g_qel_cfg_info), -1);

    // This child takes the daemon's address and then sleeps, so requests are accepted and stay
    // unanswered.
    start([] { return zeq_bind(ZEQ_SAP_SHELL_DAEMON, "mute"), pause(); });
    // The clock runs a thousand times as fast, so the wait for a reply is soon over.
    cli_clock_set_speed(1000);
    EXPECT_EQ(output_of(fetch), "Error on recv\n");
    EXPECT_EQ(result, -1);
}

TEST_F(WithoutDaemon, AReplyThatPromisesMoreThanItHoldsFails)
{
    start([] {
        const int served = zeq_bind(ZEQ_SAP_SHELL_DAEMON, "liar");
        // Each reply announces 1000 entries and carries none, so trusting the count would read
        // past its end.
        while (const auto request = zeq_receive(served))
            cmi_send_response(served, request.get(), 0, zeq_bytes(qeld_list_header_t{1000, 0}));
        return 0;
    });
    EXPECT_EQ(output_of([&] { tirel_alias_configuration_get(handle); }), "Error on recv\n");
    EXPECT_EQ(tirel_cli_configuration_get(handle, &g_qel_cfg_info), -1);
}

TEST_F(WithoutDaemon, ConfigurationCommandsAreAnnounced)
{
    const typed_input_c no_terminal("");
    // The subscription has to come before the announcement, since a message sent earlier would not
    // be delivered here.
    zeq_options_set(handle, ZEQ_OPC_QEL_CFG_CMD_DONE, ZEQ_OPTION_SUBSCRIBE);
    tirel_raise_config_done_notification(0);
    const auto notice = zeq_receive(handle, {.timeout = 20s});
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(zeq_payload_as<qeld_config_done_t>(notice.get())->terminal, terminal_kind_t::none);

    tirel_set_generic_option(QEL_OPTION_NO_CONFIG_NOTIFICATION);
    tirel_raise_config_done_notification(0);
    // A timeout of zero looks at what has already arrived and does not wait.
    EXPECT_EQ(zeq_receive(handle, {.timeout = 0s}), nullptr);
}

TEST_F(WithoutDaemon, TheDatabaseLogFollowsNoLink)
{
    zeq_options_set(handle, FSRV_SDB_REATTACH_OPCODE, ZEQ_OPTION_SUBSCRIBE);
    const zeq_binding_c manager(ZEQ_SAP_ANY, "manager");
    zeq_send(manager.get(), ZEQ_SAP_SUBSCRIBERS, FSRV_SDB_REATTACH_OPCODE, nullptr, 0, nullptr);
    const auto message = zeq_receive(handle, {.timeout = 20s});
    ASSERT_NE(message, nullptr);

    const std::string log = cli_host_path("/tmp/fsrv_qel_sdb");
    root.write("/tmp/victim", "");
    // The link points to a file in its own directory; if the log followed it, the text would end
    // up in that file.
    ASSERT_EQ(symlink("victim", log.c_str()), 0);
    qel_handle_cli_config_updates(handle, message.get());
    EXPECT_EQ(root.read("/tmp/victim"), "");

    // With the link gone, the handler creates the log itself.
    unlink(log.c_str());
    qel_handle_cli_config_updates(handle, message.get());
    EXPECT_THAT(root.read("/tmp/fsrv_qel_sdb"), testing::StartsWith("SDB Message "));
}

} // namespace
