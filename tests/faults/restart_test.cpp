// A shell whose server restarts under a file that it reads says so once and reads no further: the
// rest of the file was written for modes that the new server never saw it enter.

#include "platform/system/root.h"
#include "tests/faults/faults.h"

#include <sys/mman.h>
#include <unistd.h>

using namespace testing;

namespace {

TEST(restarts, end_a_file_under_way_saying_so_once)
{
    const test_switch_c sw;
    std::string text = "configure\n";
    for (int vlan = 2; vlan < 4002; ++vlan)
        text += "vlan " + std::to_string(vlan) + "\n name v" + std::to_string(vlan) + "\nexit\n";
    sw.write("/volatile/vlans", text + "end\nshow hostname\n");

    const unique_fd_c said(memfd_create("said", MFD_CLOEXEC));
    child_process_c reader([&] {
        const program_result_t result =
            run_program({"qel", "-f", cli_host_path("/volatile/vlans")});
        cli_write_all(said.get(), result.output + result.errors);
        return result.status;
    });
    // Under way, and far from its end.
    ASSERT_TRUE(cli_wait_until(std::chrono::minutes(1), [&] {
        return sw.running_config().find(" name v20\n") != std::string::npos;
    }));
    ASSERT_EQ(run_program({"qelctl", "restart"}).status, 0);
    const int status = reader.wait();
    lseek(said.get(), 0, SEEK_SET);
    const std::string printed = cli_read_all(said.get()).value_or("");

    EXPECT_EQ(status, 1) << printed;
    EXPECT_EQ(
        occurrences(printed, "% cli: the switch was stopped or restarted; start a new shell\n"), 1u)
        << printed;
    EXPECT_THAT(printed, Not(HasSubstr("Invalid command")));
    EXPECT_THAT(printed, Not(HasSubstr("switch\n")));
    // What the shell does next, it does with the new server.
    EXPECT_EQ(sw.shell("show hostname").output, "switch\n");
}

TEST(restarts, are_asked_for_only_when_a_file_that_the_server_reads_has_changed)
{
    const test_switch_c sw(test_switch_c::stopped_t{});
    const std::string mine = cli_host_path("/volatile/mine");
    const auto started_with = [&](const std::string& file, std::string_view text) {
        sw.write("/volatile/mine/" + file, text);
        const program_result_t result = run_program({"qelctl", "start", "--definitions", mine});
        EXPECT_EQ(result.status, 0) << result.errors;
        return result.errors;
    };
    const std::string definition =
        "component mine;\ncommand \"mine_hello\";\n    mode \"/exec\";\n"
        "    syntax \"hello-mine\";\n    keyword hello-mine \"Greet\";\nend;\n";
    const std::string stale = "The running services have other definitions";
    EXPECT_THAT(started_with("mine.cli", definition), Not(HasSubstr(stale)));
    // The handlers' source, kept beside the definitions, is no definition.
    EXPECT_THAT(started_with("mine.cpp", "int main() {}\n"), Not(HasSubstr(stale)));
    EXPECT_THAT(started_with("notes.txt", "to do\n"), Not(HasSubstr(stale)));
    EXPECT_THAT(started_with("modes.cfg", "mode-def \"/exec/configure/mine\" \"%s(mine)\";\n"),
                HasSubstr(stale));
    EXPECT_THAT(started_with("more.cli", definition), HasSubstr(stale));
}

} // namespace
