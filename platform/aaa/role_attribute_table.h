// What a command touches. Token handlers note it here while the line is matched, and the role
// check compares it with the lists of the user's roles. An empty table holds no memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bits of role_attribute_table_::flags: which of its lists are filled.
namespace role_attribute {
constexpr uint32_t vsan = 0x1;
constexpr uint32_t vlan = 0x2;
constexpr uint32_t interface = 0x4;
constexpr uint32_t vrf = 0x8;
} // namespace role_attribute

// A set of numbers, kept as ascending runs that do not touch.
class role_id_set_c {
public:
    struct run_t {
        uint32_t low;
        uint32_t high;
        bool operator==(const run_t&) const = default;
    };

    // Nothing when high < low.
    void add(uint32_t low, uint32_t high);
    void clear() { m_runs.clear(); }

    bool contains(uint32_t id) const { return contains(id, id); }
    bool contains(uint32_t low, uint32_t high) const;
    bool contains(const role_id_set_c& other) const;
    const std::vector<run_t>& runs() const { return m_runs; }

private:
    std::vector<run_t> m_runs;
};

struct role_attribute_table_ {
    uint32_t flags = 0;
    role_id_set_c vsans;
    role_id_set_c vlans;
    std::vector<role_id_set_c::run_t> interfaces; // the first and last ifindex of each range
    std::vector<std::string> vrfs;
};

// Empties the table, for the next line.
void init_role_attribute_table(role_attribute_table_* table);
void cleanup_role_intf_list(role_attribute_table_* table);
void cleanup_role_vrf_list(role_attribute_table_* table);

// Each adds to one list and sets its flag. VSANs and VLANs are clipped to 0..4095.
void role_vsan_range_union(role_attribute_table_* table, int64_t low, int64_t high);
void role_vlan_range_union(role_attribute_table_* table, int64_t low, int64_t high);
void role_intf_range_union(role_attribute_table_* table, uint32_t low_ifindex,
                           uint32_t high_ifindex);
void role_vrf_entry_union(role_attribute_table_* table, std::string_view name);
