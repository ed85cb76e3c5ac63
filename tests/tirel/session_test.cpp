/*
 * Checks how session state is filled, copied and applied, and how the session talks to its user.
 * The state lives in globals such as the time-outs, the logout warning and the configuration mode,
 * so the order of calls inside a test matters: a later expectation builds on what earlier calls
 * left behind. Tests of prompts replace standard input with prepared text, and the terminal test
 * runs in a child process that owns a pseudo-terminal.
 */
#include "cli_private/common/session_seam.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/session/shared_settings.h"
#include "cli_tirel/session/shell_syslog.h"
#include "cli_tirel/session/terminal_size.h"
#include "platform/editor/editor.h"
#include "tests/tirel/support.h"

#include <cstring>

namespace {

// Starts from a zeroed record, so a test sets just the fields it is about and the others reach the
// session as 0.
qel_cfg_info_t settings_of(const char* hostname)
{
    qel_cfg_info_t record{};
    std::strcpy(record.hostname, hostname);
    record.sup_state = sup_state_active;
    record.user_mode = user_mode_normal;
    return record;
}

TEST(Session, TravelsThroughBlocks)
{
    // Edits the session's own record in place and hands that same record back to the initializer.
    param_info_cpp_& given = *tirel_get_session_info();
    std::strcpy(given.user_name, "ada");
    std::strcpy(given.current_dir, "/volatile");
    given.am_i_admin = 1;
    given.vsan_perms[3] = 0x5a;
    tirel_init_session_info(&given);

    param_info_cpp_ populated{};
    tirel_populate_session_info(&populated);
    EXPECT_EQ(populated.vsan_perms[3], 0x5a);
    populated.no_accounting = 1;
    // The copy takes over the names and the admin flag but not everything: vsan_perms[3] is 0xff
    // instead of 0x5a, and no_accounting stays 0 although the source has 1.
    param_info_cpp_ copy{};
    tirel_pinfo_copy(&copy, &populated);
    EXPECT_STREQ(copy.user_name, "ada");
    EXPECT_STREQ(copy.current_dir, "/volatile");
    EXPECT_EQ(copy.am_i_admin, 1u);
    EXPECT_EQ(copy.vsan_perms[3], 0xff);
    EXPECT_EQ(copy.no_accounting, 0u);
}

TEST(Session, ANewHostNameKeepsATimeOutThatTheSessionSet)
{
    qel_cfg_info_t record = settings_of("edge");
    record.vty_timeout = 5;
    // Stands for a time-out set by the session itself. The record brings a vty time-out of 5,
    // which is applied even while the 15 is kept.
    g_cli_console_timeout = 15;
    EXPECT_EQ(tirel_update_cli_configuration(&record), QEL_HOSTNAME_CHANGED);
    EXPECT_STREQ(qel_get_clic_hostname(), "edge");
    EXPECT_EQ(g_cli_console_timeout, 15);
    EXPECT_EQ(g_cli_vty_timeout, 5);

    // The same record again brings no new name, so the result is 0, and this time the console
    // time-out does not survive: 15 becomes 30.
    EXPECT_EQ(tirel_update_cli_configuration(&record), 0);
    EXPECT_EQ(g_cli_console_timeout, 30);
}

TEST(Session, TheLogoutWarningKeepsItsLead)
{
    qel_cfg_info_t record = settings_of("edge");
    record.abs_timeout = 10;
    tirel_update_cli_configuration(&record);
    // The time-out counts in minutes and the warning in seconds: 10 * 60 less a lead of 20 gives
    // 580. A lead of 60 then gives 540.
    EXPECT_EQ(g_cli_logout_warning, 580);
    tirel_set_logout_warning_lead(60);
    EXPECT_EQ(g_cli_logout_warning, 540);
    // No time-out means no warning, but the lead is remembered: 20 * 60 - 60 = 1140 afterwards.
    tirel_set_absolute_timeout(0);
    EXPECT_EQ(g_cli_logout_warning, 0);
    tirel_set_absolute_timeout(20);
    EXPECT_EQ(g_cli_logout_warning, 1140);
}

TEST(Session, ConfigurationIsBlockedWhileTheSystemInitializes)
{
    qel_cfg_info_t record = settings_of("edge");
    record.user_mode = user_mode_initializing;
    const auto apply = [&] { tirel_update_cli_configuration(&record); };
    EXPECT_EQ(output_of(apply), "System is still initializing\n"
                                "Configuration mode is blocked until system is ready\n");
    EXPECT_EQ(g_cli_config_mode, 0);

    // With this option the same record, still marked as initializing, is accepted without a
    // message and configuration mode opens.
    tirel_set_generic_option(QEL_OPTION_SYSTEM_SESSION);
    EXPECT_EQ(output_of(apply), "");
    EXPECT_EQ(g_cli_config_mode, 1);
}

TEST(Session, SyslogMessagesObeyTheLevel)
{
    // The log is written below this root, so it has to exist before the first message.
    const temp_root_c root;
    tirel_generate_syslog(QELD_SYSLOG_CONFIG_I, "ada", "pts/3", 0);
    // The parse tree message is dropped at the starting level and written once the level is
    // LOG_DEBUG. The two texts differ so that the log shows which call got through.
    tirel_generate_syslog(QELD_SYSLOG_PARSE_TREE_UPDATE, "hidden", nullptr, 0);
    tirel_set_syslog_level(LOG_DEBUG);
    tirel_generate_syslog(QELD_SYSLOG_PARSE_TREE_UPDATE, "shown", nullptr, 0);
    const std::string log = root.read(CLI_SYSLOG_PATH);
    EXPECT_THAT(log, HasSubstr("QELD-5-QELD_SYSLOG_CONFIG_I"));
    EXPECT_THAT(log, HasSubstr("Configured from vty by ada on pts/3"));
    EXPECT_THAT(log, HasSubstr("Parse tree shown"));
    EXPECT_THAT(log, Not(HasSubstr("hidden")));
}

TEST(Terminal, SizeAndPagingAreRestored)
{
    const auto state = [] {
        int columns = 0;
        int lines = 0;
        cli_get_terminal_size(&columns, &lines);
        return std::tuple(columns, lines, g_cli_paginate_mode);
    };
    // Runs in the child, so the outcome travels back as an exit code: 1 if the defaults did not
    // take effect, 2 if the saved values did not return.
    const auto session = [&] {
        gl_in_lib = new_GetLine(256, 256);
        gl_set_term_size(gl_in_lib, 132, 50);
        tirel_set_pagination(0);
        cli_save_terminal_settings();
        cli_set_default_terminal_settings();
        if (state() != std::tuple(80, 24, 1))
            return 1;
        cli_restore_terminal_settings();
        return state() == std::tuple(132, 50, 0) ? 0 : 2;
    };
    EXPECT_EQ(on_terminal(session), 0);

    // The parent was not touched by the child's settings. With empty input and no COLUMNS to take
    // a width from, the size falls back to 80 by 24.
    const typed_input_c no_terminal("");
    unsetenv("COLUMNS");
    gl_in_lib = new_GetLine(256, 256);
    EXPECT_EQ(state(), std::tuple(80, 24, 1));
    gl_in_lib = del_GetLine(gl_in_lib);
}

TEST(Questions, OnlyYesMeansYes)
{
    // Case and surrounding blanks are ignored, but the word must be whole: "ye" and "yesterday"
    // mean no even when the default is yes. An empty line takes the default, while the end of
    // input is a no.
    const struct {
        const char* typed;
        int default_no;
        int answer;
    } cases[] = {{"Y\n", 1, 1},  {" yeS \n", 1, 1}, {"yesterday\n", 0, 0},
                 {"ye\n", 0, 0}, {"\n", 0, 1},      {"\n", 1, 0},
                 {"", 0, 0}};
    for (const auto& [typed, default_no, expected] : cases) {
        const typed_input_c input(typed);
        int answer = -1;
        // The init-capture copies default_no, since before C++20 a lambda cannot capture a
        // structured binding directly.
        EXPECT_EQ(output_of([&, no = default_no] { answer = cli_can_i("Sure?", no); }),
                  default_no ? "Sure? [no] " : "Sure? [yes] ");
        EXPECT_EQ(answer, expected) << typed;
    }
}

TEST(Questions, EachReadsOneLineAndScriptsAreNotAsked)
{
    const auto ask = [] {
        char* answer = nullptr;
        output_of([&] { answer = cli_ask("Name:", "out"); });
        // The answer belongs to the caller and is released with free once its text has been
        // copied.
        return std::string(std::unique_ptr<char, decltype(&free)>(answer, free).get());
    };
    // The first answer keeps 200 of the 300 characters, and the other 100 are discarded with their
    // line. The second question therefore meets the empty line and gets the default.
    const typed_input_c input(std::string(300, 'x') + "\n\nunread\n");
    EXPECT_EQ(ask(), std::string(200, 'x'));
    EXPECT_EQ(ask(), "out");
    // From here on nothing is read: the answer is "out" although "unread" is waiting, and a
    // yes-or-no question gets yes despite its default of no.
    tirel_set_execution_mode(1);
    EXPECT_EQ(ask(), "out");
    EXPECT_EQ(cli_can_i("Sure?", 1), 1);
}

} // namespace
