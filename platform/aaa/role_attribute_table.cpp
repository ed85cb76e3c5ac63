#include "platform/aaa/role_attribute_table.h"

#include <algorithm>

namespace {

void add_clipped(role_id_set_c& set, int64_t low, int64_t high)
{
    constexpr int64_t max_id = 4095;
    low = std::max<int64_t>(low, 0);
    high = std::min(high, max_id);
    if (low <= high)
        set.add(static_cast<uint32_t>(low), static_cast<uint32_t>(high));
}

} // namespace

void role_id_set_c::add(uint32_t low, uint32_t high)
{
    if (high < low)
        return;
    const auto first = std::ranges::partition_point(
        m_runs, [low](const run_t& run) { return uint64_t{run.high} + 1 < low; });
    auto last = first;
    for (; last != m_runs.end() && last->low <= uint64_t{high} + 1; ++last) {
        low = std::min(low, last->low);
        high = std::max(high, last->high);
    }
    m_runs.insert(m_runs.erase(first, last), {low, high});
}

bool role_id_set_c::contains(uint32_t low, uint32_t high) const
{
    const auto run =
        std::ranges::partition_point(m_runs, [low](const run_t& run) { return run.high < low; });
    return run != m_runs.end() && run->low <= low && high <= run->high;
}

bool role_id_set_c::contains(const role_id_set_c& other) const
{
    return std::ranges::all_of(other.m_runs,
                               [this](const run_t& run) { return contains(run.low, run.high); });
}

void init_role_attribute_table(role_attribute_table_* table)
{
    table->flags = 0;
    table->vsans.clear();
    table->vlans.clear();
    table->interfaces.clear();
    table->vrfs.clear();
}

void cleanup_role_intf_list(role_attribute_table_* table)
{
    table->flags &= ~role_attribute::interface;
    table->interfaces.clear();
}

void cleanup_role_vrf_list(role_attribute_table_* table)
{
    table->flags &= ~role_attribute::vrf;
    table->vrfs.clear();
}

void role_vsan_range_union(role_attribute_table_* table, int64_t low, int64_t high)
{
    table->flags |= role_attribute::vsan;
    add_clipped(table->vsans, low, high);
}

void role_vlan_range_union(role_attribute_table_* table, int64_t low, int64_t high)
{
    table->flags |= role_attribute::vlan;
    add_clipped(table->vlans, low, high);
}

void role_intf_range_union(role_attribute_table_* table, uint32_t low_ifindex,
                           uint32_t high_ifindex)
{
    table->flags |= role_attribute::interface;
    const role_id_set_c::run_t range{low_ifindex, high_ifindex};
    if (std::ranges::find(table->interfaces, range) == table->interfaces.end())
        table->interfaces.push_back(range);
}

void role_vrf_entry_union(role_attribute_table_* table, std::string_view name)
{
    table->flags |= role_attribute::vrf;
    if (std::ranges::find(table->vrfs, name) == table->vrfs.end())
        table->vrfs.emplace_back(name);
}
