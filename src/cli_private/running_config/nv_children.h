// The records below one record.
#pragma once

#include <memory>
#include <span>
#include <vector>

class nv_rec_c;

/// Adding and removing take constant time: the list is put in order when it is next read.
class nv_children_c {
public:
    nv_children_c();
    ~nv_children_c();

    bool empty() const { return m_slots.size() == m_holes; }
    size_t size() const { return m_slots.size() - m_holes; }

    /// Whether records take their place by `nv_cmp_rec_ptr`, or stay in order of arrival.
    void set_sorted(bool sorted) { m_sorted = sorted; }
    bool is_sorted() const { return m_sorted; }

    /// Makes room for one more child, and puts the list in order before one that is `appended`,
    /// so that the next add or append cannot fail.
    void reserve_one(bool appended);
    void add(std::unique_ptr<nv_rec_c> child);
    /// After all the others, sorted list or not.
    void append(std::unique_ptr<nv_rec_c> child);
    std::unique_ptr<nv_rec_c> remove(nv_rec_c& child);
    /// For when what a record sorts by has changed.
    void reorder() { m_in_order = 0; }

    /// The records in order; valid until the list changes.
    std::span<const std::unique_ptr<nv_rec_c>> in_order();
    /// The records in no particular order, for a caller that will change the list.
    std::vector<nv_rec_c*> snapshot() const;

private:
    void close_holes();
    void sort();
    void renumber();

    std::vector<std::unique_ptr<nv_rec_c>> m_slots; ///< null where a record was removed
    uint32_t m_holes = 0;
    uint32_t m_in_order = 0; ///< the leading slots that are in their final order
    bool m_sorted = false;
};
