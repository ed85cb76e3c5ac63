// Finds a record among its siblings without looking at them.
#pragma once

#include "cli_private/running_config/nv_slots.h"

#include <string_view>
#include <unordered_map>

class nv_keys_c;
class nv_rec_c;

/// One per database. A record's parent, line and keys must not change while it is in the index.
class nv_index_c {
public:
    /// Whether records are equal by `nv_rollback_cmp_rec_ptr` rather than by `nv_cmp_rec_ptr`.
    /// Changing it empties the index.
    void set_order_sensitive(bool on);
    bool is_order_sensitive() const { return m_order_sensitive; }

    /// Makes room for that many records at once, rather than as they come.
    void reserve(size_t records) { m_by_keys.reserve(records); }
    /// Makes room for one more record, so that the next `add` cannot fail.
    void reserve_one() { m_by_keys.reserve_one(); }
    /// Fails only where `reserve_one` has not made room, and then changes nothing.
    void add(nv_rec_c& rec);
    void remove(nv_rec_c& rec);
    void clear();

    /// The newest child of `parent` that a line with these keys equals.
    nv_rec_c* find(const nv_rec_c* parent, const nv_keys_c& keys) const;
    /// The child that enters a mode by exactly this line. Null proves nothing: the line may be
    /// spelt otherwise.
    nv_rec_c* find_mode(const nv_rec_c* parent, std::string_view line) const;

private:
    size_t hash(const nv_rec_c* parent, const nv_keys_c& keys) const;
    bool equal(const nv_rec_c& rec, const nv_rec_c* parent, const nv_keys_c& keys) const;
    nv_slots_c::slot_t* entry_of(const nv_rec_c& rec, size_t hash) const;

    mutable nv_slots_c
        m_by_keys; ///< holds the newest of equal records, which links to the older ones
    std::unordered_map<size_t, nv_rec_c*> m_by_line;
    bool m_order_sensitive = false;
};
