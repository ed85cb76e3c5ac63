#include "cli_private/tokens/runtime/process_tokens.h"
#include "cli_tparser/session/clic.h"
#include "platform/log/syslog.h"
#include "platform/system/clock.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

bool eventually(const std::function<bool()>& done)
{
    return cli_wait_until(20s, [&] { return wrq_sched_may_yield(), done(); });
}

bool is_running(const std::string& pid)
{
    const std::string status = cli_read_file("/proc/" + pid + "/stat").value_or(") Z");
    return status.find(") Z") == status.npos;
}

size_t offered_names()
{
    const dynamic_token_c* token = find_run_time_token({}, FILE_MONITOR_TOKEN, true);
    return token ? token->items.count() : 0;
}

TEST(monitor, list_follows_its_programs)
{
    const temp_root_c root;
    wrq_acquire_process_lock();
    file_mon_ptrs_c& monitors = clic_g.monitors;
    file_mon_c* lasting = monitors.add("log", "/a/log", "sleep 600");
    ASSERT_GT(lasting->start(), 0);
    ASSERT_GT(monitors.add("log", "/b/log", "true")->start(), 0);
    ASSERT_TRUE(eventually([&] { return monitors.count("log") == 1; }));
    EXPECT_EQ(offered_names(), 1);

    monitors.stop_all();
    ASSERT_TRUE(eventually([&] { return lasting->state() == file_mon_state_t::stopped; }));
    EXPECT_EQ(lasting->pid(), 0);
    monitors.restart_all();
    EXPECT_TRUE(is_running(std::to_string(lasting->pid())));
    lasting->kill(1);
    ASSERT_TRUE(eventually([&] { return monitors.count() == 0; }));
    EXPECT_EQ(offered_names(), 0);

    const std::string log = root.read(CLI_SYSLOG_PATH);
    EXPECT_THAT(log, HasSubstr("Process for log ended abnormally, state is 1"));
    EXPECT_THAT(log, testing::Not(HasSubstr("state is 4")));
}

TEST(monitor, shows_added_lines_and_ends_with_the_shell)
{
    const test_switch_c sw;
    sw.write("/volatile/events", "old\n");
    for (const bool killed : {false, true}) {
        terminal_session_c terminal;
        ASSERT_TRUE(terminal.prompts("switch#"));
        terminal.run("monitor start /volatile/events");
        EXPECT_THAT(terminal.run("show monitor detail"),
                    HasSubstr("monitor start \"/volatile/events\" (Last changed "));
        EXPECT_TRUE(terminal.waits_until([&] {
            std::ofstream(cli_host_path("/volatile/events"), std::ios::app) << "fresh\nnext\n";
            return terminal.screen().find("fresh\nnext") != std::string::npos;
        }));

        const std::string program(text_trim(*cli_read_file(
            text_format("/proc/%d/task/%d/children", terminal.pid(), terminal.pid()))));
        ASSERT_TRUE(is_running(program));
        if (killed)
            kill(terminal.pid(), SIGKILL);
        else
            terminal.press("exit\r");
        EXPECT_TRUE(eventually([&] { return !is_running(program); }));
    }
}

TEST(monitor, takes_ten_files_and_offers_their_names)
{
    const test_switch_c sw;
    terminal_session_c terminal;
    ASSERT_TRUE(terminal.prompts("switch#"));
    EXPECT_THAT(terminal.run("monitor start /x"), HasSubstr("% File /x does not exist."));
    EXPECT_THAT(terminal.run("monitor start /tmp"), HasSubstr("% Directories can not be"));
    for (const char letter : std::string("aabcdefghijk")) {
        const std::string path = std::string("/volatile/") + letter + ".log";
        sw.write(path, "");
        EXPECT_EQ(terminal.run("monitor start " + path).find("limit") != path.npos, letter == 'k');
    }
    EXPECT_THAT(sw.shell("no monitor start a.log\n").output, HasSubstr("Invalid"));
    terminal.press("no monitor start j?");
    EXPECT_TRUE(terminal.shows("j.log"));
    terminal.press("\r");
    ASSERT_TRUE(terminal.prompts("switch#"));
    EXPECT_THAT(terminal.run("show monitor | count"), HasSubstr("9"));
    terminal.run("no monitor start");
    EXPECT_EQ(terminal.run("show monitor"), "");
}

TEST(monitor, watches_only_the_switch_s_files_wherever_links_lead)
{
    const test_switch_c sw;
    namespace fs = std::filesystem;
    const fs::path outside = sw.outside("secret\n");
    fs::create_directory_symlink(outside, cli_host_path("/volatile/away"));
    EXPECT_THAT(sw.shell("monitor start /volatile/away/secret\nshow monitor\n").output,
                AllOf(HasSubstr("% /volatile/away/secret: Permission denied"),
                      Not(HasSubstr("monitor start \""))));

    // A link that keeps to its file system is followed once, where it leads now.
    sw.write("/var/log/real.log", "");
    fs::create_symlink("real.log", cli_host_path("/var/log/inside.log"));
    terminal_session_c terminal;
    ASSERT_TRUE(terminal.prompts("switch#"));
    terminal.run("monitor start /var/log/inside.log");
    EXPECT_TRUE(eventually([&] {
        const std::string program(text_trim(
            cli_read_file(text_format("/proc/%d/task/%d/children", terminal.pid(), terminal.pid()))
                .value_or("")));
        const std::string line = cli_read_file("/proc/" + program + "/cmdline").value_or("");
        return !program.empty() &&
               line.find(cli_host_path("/var/log/real.log") + '\0') != line.npos;
    }));
}

} // namespace
