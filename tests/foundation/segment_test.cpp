#include "platform/memory/segment.h"
#include "platform/system/files.h"
#include "platform/system/wrq.h"
#include "platform/values/string.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <csignal>

#include <poll.h>
#include <unistd.h>

namespace {

/// Runs in a newly started process, which shares nothing with us but the root.
void read_published_strings()
{
    if (!cli_smalloc_open(segment_id::server))
        _exit(1);
    auto& list = *static_cast<string_array_c*>(cli_get_fixed_data());
    for (const char* text : list)
        std::fprintf(stderr, "%s,", text);
    std::fprintf(stderr, "spare=%d,added=%d", list[9] != nullptr, list.add("more"));
    std::signal(SIGSEGV, [](int) { _exit(42); });
    list[0][0] = 'x';
}

TEST(Segment, ASeparatelyStartedProcessReadsItAndCannotWriteIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The started process runs this test again up to the statement below, in the root that it
    // inherits.
    std::optional<temp_root_c> root;
    if (!getenv("SEGMENT_PUBLISHED")) {
        root.emplace(200);
        ASSERT_TRUE(cli_smalloc_create());
        auto* list = new (placement::shared, cli_mem_type_t::other) string_array_c;
        list->tokenize("one two  three", " ");
        cli_set_fixed_data(list);
        setenv("SEGMENT_PUBLISHED", "1", 1);
    }
    EXPECT_EXIT(read_published_strings(), testing::ExitedWithCode(42),
                "one,two,three,spare=0,added=0");
}

TEST(Segment, CountsByTagGrowsAndReusesWhatIsFreed)
{
    const temp_root_c root;
    constexpr size_t megabyte = size_t{1} << 20;
    ASSERT_TRUE(cli_smalloc_create(8 * megabyte));
    for (int round = 0; round < 3; ++round) {
        void* block = cli_malloc(placement::shared, 5 * megabyte, cli_mem_type_t::mode);
        ASSERT_TRUE(cli_in_segment(block));
        std::memset(block, 0xff, 5 * megabyte);
        EXPECT_GE(cli_get_used_memory(cli_mem_type_t::mode), 5 * megabyte);
        EXPECT_EQ(cli_get_used_memory(cli_mem_type_t::feature), 0u);
        EXPECT_EQ(cli_malloc(placement::shared, 5 * megabyte, cli_mem_type_t::mode), nullptr);
        cli_free(block);
        EXPECT_EQ(cli_get_used_memory(), 0u);
    }
}

TEST(Segment, AnObjectAllocatesInItsOwnMemory)
{
    const temp_root_c root;
    EXPECT_EQ(new (placement::shared, cli_mem_type_t::text) string_c("no segment"), nullptr);
    ASSERT_TRUE(cli_smalloc_create_nosmm(segment_id::private_tree, 0x400000, CLI_NO_SMM_FALLBACK));
    const string_c local("text");
    const auto* shared = new (placement::shared, cli_mem_type_t::text) string_c(local);
    EXPECT_TRUE(cli_in_segment(shared->c_str()));
    EXPECT_FALSE(cli_in_segment(string_c(*shared).c_str()));
}

TEST(Segment, AReaderKeepsItsMappingWhenTheServerStartsAnew)
{
    const temp_root_c root;
    const auto publish = [](const char* text) {
        return child_process_c([text] {
                   cli_smalloc_create();
                   cli_set_fixed_data(new (placement::shared, cli_mem_type_t::text) string_c(text));
                   return 0;
               })
            .wait();
    };
    publish("first");
    ASSERT_TRUE(cli_smalloc_open(segment_id::server));
    EXPECT_FALSE(cli_smalloc_is_stale());
    publish("second");
    EXPECT_TRUE(cli_smalloc_is_stale());
    EXPECT_EQ(*static_cast<string_c*>(cli_get_fixed_data()), "first");
}

TEST(Lock, AWriterExcludesReadersUntilItIsKilled)
{
    const temp_root_c root;
    wrq_lock_t* lock = wrq_create_rwsem_lock(nullptr, 12);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const auto next_event = [&](int milliseconds) {
        pollfd readable{ends[0], POLLIN, 0};
        char event = '-';
        return poll(&readable, 1, milliseconds) == 1 && read(ends[0], &event, 1) == 1 ? event : '-';
    };

    child_process_c writer([&] {
        // Giving back an inner hold must not give back the outer one.
        wrq_lock_acquire_wrlock(lock);
        wrq_lock_acquire_rdlock(lock);
        wrq_lock_release_rdlock(lock);
        return cli_write_all(ends[1], "w") && pause();
    });
    ASSERT_EQ(next_event(60000), 'w');
    child_process_c reader(
        [&] { return !(wrq_lock_acquire_rdlock(lock) && cli_write_all(ends[1], "r")); });
    EXPECT_EQ(next_event(50), '-');
    writer.kill();
    EXPECT_EQ(next_event(60000), 'r');
    EXPECT_EQ(wrq_lock_release_rdlock(lock), 0);
    wrq_destroy_lock(lock);
}

} // namespace
