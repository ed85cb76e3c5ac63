/*
 * Starts and stops a switch for a test and drives it through its programs. start, stop and shell
 * go through run_program, which returns exit status, output and errors once the program has ended.
 * The constructor writes any command definitions before it starts the switch, and the destructor
 * stops it and searches the logs.
 */
#include "tests/support/test_switch.h"

#include "platform/runtime/server_requests.h"
#include "platform/system/files.h"
#include "platform/system/process_ids.h"
#include "platform/values/text.h"

#include <gmock/gmock.h>

#include <csignal>

#include <sys/mman.h>
#include <unistd.h>

namespace {

unique_fd_c memory_file(std::string_view contents = {})
{
    unique_fd_c file(memfd_create("test", MFD_CLOEXEC));
    cli_write_all(file.get(), contents);
    // The child shares this offset; left at the end, it would read no input.
    lseek(file.get(), 0, SEEK_SET);
    return file;
}

std::string contents_of(const unique_fd_c& file)
{
    lseek(file.get(), 0, SEEK_SET);
    return cli_read_all(file.get()).value_or("");
}

} // namespace

program_result_t run_program(const std::vector<std::string>& argv, std::string_view input)
{
    // Files take output of any length, so the program can't block on a full pipe while the test
    // only waits for its end.
    const unique_fd_c streams[] = {memory_file(input), memory_file(), memory_file()};
    const std::string path = argv[0].starts_with('/') ? argv[0] : program_path(argv[0]);
    const int status = child_process_c([&] {
                           std::vector<const char*> words{path.c_str()};
                           for (size_t i = 1; i < argv.size(); ++i)
                               words.push_back(argv[i].c_str());
                           words.push_back(nullptr);
                           // The copies survive execv, while the close-on-exec originals don't.
                           for (int fd = 0; fd < 3; ++fd)
                               dup2(streams[fd].get(), fd);
                           execv(words[0], const_cast<char**>(words.data()));
                           std::perror(words[0]);
                           return 127;
                       }).wait();
    return {status, contents_of(streams[1]), contents_of(streams[2])};
}

test_switch_c::test_switch_c(std::string_view definitions)
{
    if (!definitions.empty())
        write("/orva/etc/cli/test.cli", definitions);
    start();
}

test_switch_c::~test_switch_c()
{
    stop();
}

void test_switch_c::start() const
{
    if (const program_result_t result = run_program({"qelctl", "start"}); result.status != 0)
        throw std::runtime_error(result.errors);
}

void test_switch_c::stop() const
{
    EXPECT_EQ(run_program({"qelctl", "stop"}).status, 0);
    // Searched after the stop, so that sanitizer reports written during shutdown count too.
    for (const std::string service : {"qeld", "qel-services", "clis", "jux", "demo"})
        EXPECT_THAT(read("/var/log/" + service + ".log"),
                    testing::Not(testing::ContainsRegex("Sanitizer|runtime error")));
}

pid_t test_switch_c::pid_of(const std::string& service) const
{
    return text_to_number<pid_t>(text_trim(read("/var/run/" + service + ".pid"))).value();
}

void test_switch_c::kill(const std::string& service) const
{
    const pid_t pid = pid_of(service);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // The signal is sent before the process is gone, so this waits until the lookup of its pid
    // turns negative.
    ASSERT_TRUE(
        cli_wait_until(std::chrono::hours(1), [pid] { return dreft_get_pid_from_epid(pid) < 0; }));
}

program_result_t test_switch_c::shell(std::string_view lines) const
{
    return run_program({"qel"}, std::string(lines) + "\n");
}

program_result_t test_switch_c::configure(std::string_view lines) const
{
    // "hostname a" becomes three lines: "configure terminal", "hostname a" and "end".
    return shell(std::string("configure terminal\n").append(lines).append("\nend"));
}

std::string test_switch_c::running_config() const
{
    std::string text;
    EXPECT_EQ(cli_get_running_config(text), CLI_OK);
    return text;
}
