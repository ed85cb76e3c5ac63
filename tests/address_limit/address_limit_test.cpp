// This program limits its own address space before any library's constructor runs, as `ulimit -v`
// does for a shell, leaving room for itself but not for the segments' addresses.

#include "platform/memory/segment.h"
#include "tests/support/segment_range.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

/// The bytes this process has mapped, read as the first number of /proc/self/statm.
rlim_t mapped_bytes()
{
    char text[64] = {};
    const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    return length > 0 ? std::strtoull(text, nullptr, 10) * sysconf(_SC_PAGESIZE) : 0;
}

void limit_address_space(int, char**, char**)
{
    const rlim_t room = mapped_bytes() + CLI_SEGMENT_COUNT * CLI_SEGMENT_SPAN / 2;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = room;
    setrlimit(RLIMIT_AS, &limit);
}

// Runs before the libraries' constructors.
[[gnu::section(".preinit_array"),
  gnu::used]] void (*const limit_early)(int, char**, char**) = limit_address_space;

TEST(AddressLimit, NoSegmentIsMappedAndTheReasonIsGivenWithTheRange)
{
    const temp_root_c root;
    const std::string expected =
        segment_range_text() + ", cannot be reserved: " + std::strerror(ENOMEM);
    ASSERT_NE(cli_segment_range_taken(), nullptr);
    EXPECT_THAT(cli_segment_range_taken(), testing::HasSubstr(expected));
    const auto attempt = [] {
        const int made = cli_smalloc_create() + cli_smalloc_open(segment_id::server);
        std::exit(made == 0 && errno == ENOMEM ? 3 : 1);
    };
    EXPECT_EXIT(attempt(), testing::ExitedWithCode(3),
                "^address_limit_test: [^\n]*" + expected + "\n$");
}

} // namespace
