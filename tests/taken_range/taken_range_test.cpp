// This program starts with a mapping of its own among the segments' addresses, made before any
// library's constructor runs, as a program's image, heap or libraries could be there.

#include "cli_tparser/shell_api/parse_trees.h"
#include "platform/memory/segment.h"
#include "tests/support/segment_range.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <cinttypes>

#include <sys/mman.h>

namespace {

constexpr size_t PAGE = 4096;

// The page starts 65536 bytes (16 * 4096) past the end of the first span above the segment base.
char* foreign_page()
{
    return reinterpret_cast<char*>(CLI_SEGMENT_BASE + CLI_SEGMENT_SPAN + 16 * PAGE);
}

void take_a_page(int, char**, char**)
{
    // The kernel either puts the page at exactly this address or fails; with MAP_FIXED_NOREPLACE
    // it never replaces a mapping that is already there.
    mmap(foreign_page(), PAGE, PROT_READ | PROT_WRITE,
         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
}

// Runs before the libraries' constructors.
[[gnu::section(".preinit_array"), gnu::used]] void (*const take_early)(int, char**,
                                                                       char**) = take_a_page;

TEST(TakenRange, MemoryThereIsNeverTakenForASegment)
{
    char* foreign = foreign_page();
    // This mark is read again at the end, to show that the allocations in between have not written
    // over the page.
    foreign[0] = 'x';
    EXPECT_FALSE(cli_in_segment(foreign));
    EXPECT_FALSE(cli_is_read_only(foreign));

    // An address outside the segments gives no place to allocate beside, so the block comes from
    // ordinary memory. A request for shared memory has no such way out and returns null.
    void* beside = cli_malloc_beside(foreign, 64, cli_mem_type_t::text);
    ASSERT_NE(beside, nullptr);
    EXPECT_FALSE(cli_in_segment(beside));
    cli_free(beside);
    EXPECT_EQ(cli_malloc(placement::shared, 64, cli_mem_type_t::text), nullptr);
    EXPECT_EQ(foreign[0], 'x');
}

TEST(TakenRange, NoSegmentIsCreatedOrOpenedAndTheRangeIsNamedOnce)
{
    const temp_root_c root;
    ASSERT_NE(cli_segment_range_taken(), nullptr);
    EXPECT_THAT(cli_segment_range_taken(), testing::HasSubstr(segment_range_text()));
    // This runs in the child process of EXPECT_EXIT, so ending it is harmless.
    const auto attempt = [] {
        const int made =
            cli_smalloc_create() +
            cli_smalloc_create_nosmm(segment_id::private_tree, 0, CLI_NO_SMM_FALLBACK) +
            cli_smalloc_open(segment_id::server);
        std::exit(made == 0 && errno == EADDRINUSE && !cli_get_fixed_data() ? 3 : 1);
    };
    // The anchors and the classes without a line break admit a single line, so three refused
    // attempts must give one message between them.
    EXPECT_EXIT(attempt(), testing::ExitedWithCode(3),
                "^taken_range_test: [^\n]*" + segment_range_text() + "[^\n]*\n$");
}

TEST(TakenRange, AShellSaysSoAndEnds)
{
    const temp_root_c root;
    EXPECT_EXIT(clic_setup_parsetree_sup(), testing::ExitedWithCode(EXIT_FAILURE),
                segment_range_text() + ", are taken");
}

} // namespace
