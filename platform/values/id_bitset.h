// The set of VLAN, VSAN or bridge-domain ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// One bit for each id from 0 to 4095: id n is bit 0x80 >> (n % 8) of byte n / 8, on every machine.
/// Ids outside that span are never members, and adding them changes nothing.
struct id_bitset_t {
    static constexpr int id_count = 4096;
    static constexpr int none = -1;

    uint32_t size = id_count / 8;
    uint8_t bits[id_count / 8] = {};

    bool test(int64_t id) const
    {
        return id >= 0 && id < id_count && (bits[id / 8] & (0x80 >> (id % 8))) != 0;
    }
    void set(int64_t id) { set_run(id, id); }
    /// Adds `low` to `high`, both included; nothing when `high` is below `low`.
    void set_run(int64_t low, int64_t high);
    void reset(int64_t id);
    void clear() { *this = {}; }

    /// The lowest member that is not below `from`, or `none`.
    int next(int from = 0) const;
    /// The last id of the run of members that holds the member `id`.
    int run_end(int id) const;
    bool empty() const { return next() == none; }
    bool contains(const id_bitset_t& other) const;

    id_bitset_t& operator|=(const id_bitset_t& other);
    id_bitset_t& operator&=(const id_bitset_t& other);
    /// Removes the members of `other`.
    id_bitset_t& operator-=(const id_bitset_t& other);
    bool operator==(const id_bitset_t&) const = default;

    /// The members as runs, "1-3,5". The text ends with the last run that fits in `max_length`.
    std::string to_string(size_t max_length = std::string::npos) const;
};
static_assert(sizeof(id_bitset_t) == 516);

using vlan_bitset_t = id_bitset_t;
using sw_bd_bitset_t = id_bitset_t;
