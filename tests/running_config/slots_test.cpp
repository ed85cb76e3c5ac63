/*
 * Runs random inserts and erases on a hash table of records beside a plain model of what it should
 * hold, and looks up every record after each step.
 */
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/nv_slots.h"

#include <gmock/gmock.h>

#include <random>

namespace {

// Records whose hashes meet, as a small table and few distinct hashes make them, must each stay
// findable while others are taken out around them.
TEST(slots, every_record_stays_findable_while_others_go)
{
    nv_db_c db;
    std::vector<std::unique_ptr<nv_rec_c>> records;
    records.reserve(300);
    // The table is given plain pointers and records are told apart by address, so each is
    // allocated on its own and outlives the tables.
    for (int i = 0; i < 300; i++)
        records.push_back(std::make_unique<nv_rec_c>(db, nullptr));
    // The fixed seed makes a failure come back at the same round.
    std::mt19937 random(7);
    // Three hashes pile the records up on each other; a thousand leave most of them apart.
    for (const size_t distinct_hashes : {3u, 40u, 1000u}) {
        nv_slots_c slots;
        std::vector<size_t> hash_of(records.size());
        std::vector<bool> present(records.size());
        const auto slot_of = [&](size_t i) {
            return slots.find(hash_of[i],
                              [&](const nv_rec_c& rec) { return &rec == records[i].get(); });
        };
        for (int round = 0; round < 2000; round++) {
            const size_t i = random() % records.size();
            if (present[i]) {
                nv_slots_c::slot_t* slot = slot_of(i);
                ASSERT_NE(slot, nullptr);
                slots.erase(*slot);
            } else {
                hash_of[i] = random() % distinct_hashes;
                slots.insert(hash_of[i], records[i].get());
            }
            present[i] = !present[i];
            // A record that was taken out is looked up by its last hash, where a stale slot would
            // still show.
            for (size_t j = 0; j < records.size(); j++)
                ASSERT_EQ(slot_of(j) != nullptr, present[j]) << round << " " << j;
        }
    }
}

} // namespace
