#include "cli_private/running_config/nv_slots.h"

#include <algorithm>
#include <bit>
#include <utility>

size_t nv_slots_c::home(size_t hash) const
{
    // The high bits of a product mix in every bit of the hash.
    return m_shift >= 64 ? 0 : static_cast<size_t>((hash * 0x9e3779b97f4a7c15ull) >> m_shift);
}

void nv_slots_c::reserve_one()
{
    if (2 * (m_used + 1) > m_slots.size())
        resize(std::max<size_t>(16, 2 * m_slots.size()));
}

void nv_slots_c::insert(size_t hash, nv_rec_c* rec)
{
    reserve_one();
    size_t i = home(hash);
    while (m_slots[i].rec)
        i = next(i);
    m_slots[i] = {hash, rec};
    ++m_used;
}

void nv_slots_c::erase(slot_t& slot)
{
    // The slots behind it move up where that keeps them on the way from their home.
    size_t hole = &slot - m_slots.data();
    const size_t mask = m_slots.size() - 1;
    for (size_t i = next(hole); m_slots[i].rec; i = next(i)) {
        const size_t from_home = (i - home(m_slots[i].hash)) & mask;
        if (from_home >= ((i - hole) & mask)) {
            m_slots[hole] = m_slots[i];
            hole = i;
        }
    }
    m_slots[hole] = {};
    --m_used;
}

void nv_slots_c::reserve(size_t records)
{
    if (2 * records > m_slots.size())
        resize(std::bit_ceil(2 * records));
}

void nv_slots_c::clear()
{
    m_slots.clear();
    m_used = 0;
    m_shift = 64;
}

void nv_slots_c::resize(size_t slots)
{
    std::vector<slot_t> old = std::exchange(m_slots, std::vector<slot_t>(slots));
    m_shift = 64 - std::countr_zero(slots);
    m_used = 0;
    for (const slot_t& slot : old)
        if (slot.rec)
            insert(slot.hash, slot.rec);
}
