/*
 * Implements the id set as a bit array with the lowest id in the highest bit of each byte.
 * Additions go through one run-filling routine, and the text form walks the set by alternating
 * between finding a member and finding the end of its run.
 */
#include "platform/values/id_bitset.h"

#include <algorithm>
#include <bit>
#include <cstring>

void id_bitset_t::set_run(int64_t low, int64_t high)
{
    low = std::max<int64_t>(low, 0);
    high = std::min<int64_t>(high, id_count - 1);
    if (high < low)
        return;
    const auto first = static_cast<size_t>(low / 8);
    const auto last = static_cast<size_t>(high / 8);
    // For 3 to 12, `head` is 0x1f (ids 3 to 7) and `tail` is 0xf8 (ids 8 to 12).
    const auto head = static_cast<uint8_t>(0xff >> (low % 8));
    const auto tail = static_cast<uint8_t>(0xff << (7 - high % 8));
    // Within one byte only the overlap of the masks counts: 2 to 5 gives 0x3f & 0xfc = 0x3c.
    if (first == last) {
        bits[first] |= head & tail;
        return;
    }
    bits[first] |= head;
    std::memset(bits + first + 1, 0xff, last - first - 1);
    bits[last] |= tail;
}

void id_bitset_t::reset(int64_t id)
{
    // The test also rejects ids out of range, and makes the flip certain to clear the bit.
    if (test(id))
        bits[id / 8] ^= 0x80 >> (id % 8);
}

int id_bitset_t::next(int from) const
{
    // The shift drops ids below the start, and later rounds begin on a byte boundary. From 10 with
    // byte 0x90 (ids 8 and 11), the rest is 0x40, so the answer is 10 + 1.
    for (int id = std::max(from, 0); id < id_count; id = (id / 8 + 1) * 8)
        if (const auto rest = static_cast<uint8_t>(bits[id / 8] << (id % 8)))
            return id + std::countl_zero(rest);
    return none;
}

int id_bitset_t::run_end(int id) const
{
    // Ends at 4095 at the latest, since 4096 never tests as a member.
    while (test(id + 1))
        ++id;
    return id;
}

bool id_bitset_t::contains(const id_bitset_t& other) const
{
    return std::ranges::equal(bits, other.bits,
                              [](uint8_t ours, uint8_t theirs) { return (theirs & ~ours) == 0; });
}

id_bitset_t& id_bitset_t::operator|=(const id_bitset_t& other)
{
    for (size_t i = 0; i < sizeof bits; ++i)
        bits[i] |= other.bits[i];
    return *this;
}

id_bitset_t& id_bitset_t::operator&=(const id_bitset_t& other)
{
    for (size_t i = 0; i < sizeof bits; ++i)
        bits[i] &= other.bits[i];
    return *this;
}

id_bitset_t& id_bitset_t::operator-=(const id_bitset_t& other)
{
    for (size_t i = 0; i < sizeof bits; ++i)
        bits[i] &= static_cast<uint8_t>(~other.bits[i]);
    return *this;
}

std::string id_bitset_t::to_string(size_t max_length) const
{
    std::string text;
    for (int low = next(); low != none;) {
        const int high = run_end(low);
        const size_t before = text.size();
        if (before != 0)
            text += ',';
        text += std::to_string(low);
        if (high != low)
            text.append("-").append(std::to_string(high));
        // A run that does not fit goes whole, with its comma: "1-3,5" limited to 4 becomes "1-3".
        if (text.size() > max_length) {
            text.resize(before);
            break;
        }
        low = next(high + 1);
    }
    return text;
}
