#include "cli_private/running_config/nv_children.h"

#include "cli_private/grammar/command_token_data.h"
#include "cli_private/running_config/nv_rec.h"

#include <algorithm>

namespace {

using slot_t = std::unique_ptr<nv_rec_c>;

// A sorted command defined between two unsorted ones comes after one and before the other, which
// may contradict their arrival. Arrival is what gives such lines their meaning, so it wins.
void restore_arrival_order(std::vector<slot_t>& slots)
{
    std::vector<size_t> places;
    std::vector<slot_t> unsorted;
    for (size_t i = 0; i < slots.size(); i++) {
        if (slots[i]->get_ordinal()) {
            places.push_back(i);
            unsorted.push_back(std::move(slots[i]));
        }
    }
    std::ranges::sort(unsorted, {}, [](const slot_t& rec) {
        return std::pair(rec->get_cmd_data()->nvgen_index, rec->get_ordinal());
    });
    for (size_t i = 0; i < places.size(); i++)
        slots[places[i]] = std::move(unsorted[i]);
}

/// Whether the records compare in a way that sorting leaves as it stands when they are in order.
/// Arrival, and keys that decide within a group, make the order intransitive.
bool compares_simply(const std::vector<slot_t>& slots)
{
    return std::ranges::all_of(slots, [](const slot_t& rec) {
        return rec->get_ordinal() == 0 && rec->get_cmd_data()->group_index == 0;
    });
}

} // namespace

nv_children_c::nv_children_c() = default;
nv_children_c::~nv_children_c() = default;

void nv_children_c::reserve_one(bool appended)
{
    if (appended && m_sorted && m_in_order < m_slots.size())
        in_order();
    if (m_slots.size() == m_slots.capacity())
        m_slots.reserve(std::max<size_t>(4, 2 * m_slots.capacity()));
}

void nv_children_c::add(std::unique_ptr<nv_rec_c> child)
{
    child->m_slot = m_slots.size();
    m_slots.push_back(std::move(child));
}

void nv_children_c::append(std::unique_ptr<nv_rec_c> child)
{
    if (m_sorted && m_in_order < m_slots.size())
        in_order();
    add(std::move(child));
    m_in_order = m_slots.size();
}

std::unique_ptr<nv_rec_c> nv_children_c::remove(nv_rec_c& child)
{
    std::unique_ptr<nv_rec_c> removed = std::move(m_slots[child.m_slot]);
    if (++m_holes > m_slots.size() / 2)
        close_holes();
    return removed;
}

std::span<const std::unique_ptr<nv_rec_c>> nv_children_c::in_order()
{
    if (m_holes > 0)
        close_holes();
    if (m_sorted && m_in_order < m_slots.size())
        sort();
    return m_slots;
}

std::vector<nv_rec_c*> nv_children_c::snapshot() const
{
    std::vector<nv_rec_c*> records;
    for (const auto& slot : m_slots)
        if (slot)
            records.push_back(slot.get());
    return records;
}

void nv_children_c::close_holes()
{
    m_in_order -= std::count(m_slots.begin(), m_slots.begin() + m_in_order, nullptr);
    std::erase(m_slots, nullptr);
    m_holes = 0;
    renumber();
}

void nv_children_c::sort()
{
    // Merging, unlike std::sort, is safe with an order that mixes arrival and keys.
    const auto before = [](const auto& a, const auto& b) {
        return nv_cmp_rec_ptr(a.get(), b.get()) < 0;
    };
    const auto arrivals = m_slots.begin() + m_in_order;
    // Lines mostly arrive in their order, as a listing has them.
    if (!std::is_sorted(m_in_order > 0 ? arrivals - 1 : arrivals, m_slots.end(), before) ||
        !compares_simply(m_slots)) {
        std::stable_sort(arrivals, m_slots.end(), before);
        std::inplace_merge(m_slots.begin(), arrivals, m_slots.end(), before);
    }
    restore_arrival_order(m_slots);
    m_in_order = m_slots.size();
    renumber();
}

void nv_children_c::renumber()
{
    uint32_t slot = 0;
    for (const auto& child : m_slots)
        child->m_slot = slot++;
}
