// A line that finds no memory part of the way through its store: the server says so and goes on,
// so the records must be as sound afterwards as before.
#include "tests/running_config/db_fixture.h"

#include <cstdlib>
#include <new>
#include <set>

namespace {

/// The allocations still to succeed before one fails; negative while none is to fail.
thread_local long g_allocations_left = -1;

void* allocate(std::size_t size)
{
    if (g_allocations_left == 0) {
        g_allocations_left = -1;
        throw std::bad_alloc();
    }
    if (g_allocations_left > 0)
        --g_allocations_left;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

#include "tests/support/allocation_functions.h"

namespace {

class without_memory : public db_fixture_c {
protected:
    /// Runs `path` with its allocation number `failing` failing; whether that allocation came.
    bool run_failing(const char* path, long failing)
    {
        g_allocations_left = failing;
        try {
            run({path});
        } catch (const std::bad_alloc&) {
        }
        const bool failed = g_allocations_left < 0;
        g_allocations_left = -1;
        return failed;
    }
};

// Each allocation of each line fails in turn: a record that enters a mode, one inside a new mode,
// one inside a mode that is there, a line that replaces another. After each failure the listing is
// the old one, the one with the line, or for a new mode the one with the mode alone; the same line
// then stored and taken away leaves the old listing.
TEST_F(without_memory, a_store_that_fails_at_any_allocation_leaves_the_records_sound)
{
    run({"hostname a", "vlan 1|name x", "access-list l|permit 1"});
    const std::string before = lines();
    const struct {
        const char* line;
        const char* undo;
        const char* first_piece = nullptr;
    } cases[] = {
        {"vlan 7", "no vlan 7"},
        {"access-list m|permit 2", "no access-list m", "access-list m"},
        {"vlan 1|name y", "vlan 1|name x"},
        {"hostname b", "hostname a"},
    };
    for (const auto& line : cases) {
        std::set<std::string> sound{before};
        if (line.first_piece) {
            run({line.first_piece});
            sound.insert(lines());
            run({line.undo});
        }
        run({line.line});
        const std::string stored = lines();
        sound.insert(stored);
        run({line.undo});
        ASSERT_EQ(lines(), before) << line.line;

        long failing = 0;
        for (; run_failing(line.line, failing); ++failing) {
            EXPECT_TRUE(sound.contains(lines()))
                << line.line << ", allocation " << failing << ": " << lines();
            run({line.line});
            EXPECT_EQ(lines(), stored) << line.line << ", allocation " << failing;
            run({line.undo});
            ASSERT_EQ(lines(), before) << line.line << ", allocation " << failing;
        }
        run({line.undo});
        ASSERT_EQ(lines(), before) << line.line;
        EXPECT_GT(failing, 2) << line.line;
    }
}

} // namespace
