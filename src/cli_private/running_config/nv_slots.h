// Records under their hashes, in one array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class nv_rec_c;

/// An open table: a look-up reads one place of memory, where a list of nodes would read three or
/// four. A hash may hold several records, each in a slot of its own.
class nv_slots_c {
public:
    struct slot_t {
        size_t hash = 0;
        nv_rec_c* rec = nullptr; ///< null in an empty slot
    };

    /// The first slot of `hash` whose record `matches`, or null. Valid until the table changes.
    template <typename matches_t>
    slot_t* find(size_t hash, matches_t matches)
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = home(hash);; i = next(i)) {
            slot_t& slot = m_slots[i];
            if (!slot.rec)
                return nullptr;
            if (slot.hash == hash && matches(*slot.rec))
                return &slot;
        }
    }

    /// After this an insert finds the memory it needs.
    void reserve_one();
    void insert(size_t hash, nv_rec_c* rec);
    void erase(slot_t& slot);
    void reserve(size_t records);
    void clear();

private:
    size_t home(size_t hash) const;
    size_t next(size_t i) const { return (i + 1) & (m_slots.size() - 1); }
    void resize(size_t slots);

    std::vector<slot_t> m_slots; ///< a power of two of them, at most half in use
    size_t m_used = 0;
    unsigned m_shift = 64;
};
