/*
 * Keeps two hash tables over the records of a database, one by parent and keys and one by parent
 * and exact line for commands that enter a mode. Equal records share a single entry in the first
 * table, which points to the newest, and the rest hang from it in a doubly linked chain of twins.
 * Adding and removing must keep entry and chain in step. The table by line is only a shortcut and
 * may lack a record.
 */
#include "cli_private/running_config/nv_index.h"

#include "cli_private/grammar/command_token_data.h"
#include "cli_private/running_config/nv_rec.h"

#include <new>

namespace {

// Not symmetric, so swapped parts differ: (1, 2) gives 1000005 and (2, 1) gives 2000007.
size_t combine(size_t seed, size_t value)
{
    return seed * 1000003 + value;
}

size_t line_hash(const nv_rec_c* parent, std::string_view line)
{
    return combine(std::hash<std::string_view>()(line), std::hash<const void*>()(parent));
}

bool enters_mode(const nv_rec_c& rec)
{
    return !rec.get_cmd_data()->chmode_mode.empty();
}

} // namespace

void nv_index_c::set_order_sensitive(bool on)
{
    // The hash and the comparison both depend on this setting, so entries made under the other one
    // could no longer be found.
    if (on != m_order_sensitive)
        clear();
    m_order_sensitive = on;
}

void nv_index_c::clear()
{
    m_by_keys.clear();
    m_by_line.clear();
}

// Must give the same number for whatever `equal` calls equal, so a change to either comparison has
// to be matched here.
size_t nv_index_c::hash(const nv_rec_c* parent, const nv_keys_c& keys) const
{
    const command_token_data_c& command = *keys.command();
    const size_t of_command = m_order_sensitive
                                  ? std::hash<std::string_view>()(command.command_name)
                                  : combine(command.nvgen_index, command.file_index);
    return combine(combine(keys.value_hash(), of_command), std::hash<const void*>()(parent));
}

bool nv_index_c::equal(const nv_rec_c& rec, const nv_rec_c* parent, const nv_keys_c& keys) const
{
    const auto compare = m_order_sensitive ? nv_rollback_cmp_keys : nv_cmp_keys;
    return rec.m_parent == parent && compare(rec.m_keys, keys) == 0;
}

nv_slots_c::slot_t* nv_index_c::entry_of(const nv_rec_c& rec, size_t hash) const
{
    return m_by_keys.find(
        hash, [&](const nv_rec_c& entry) { return equal(entry, rec.m_parent, rec.m_keys); });
}

void nv_index_c::add(nv_rec_c& rec)
{
    const size_t keys_hash = hash(rec.m_parent, rec.m_keys);
    // `clear` does not touch the records, so links from an earlier stay may still be set.
    rec.m_older_twin = rec.m_newer_twin = nullptr;
    if (nv_slots_c::slot_t* entry = entry_of(rec, keys_hash)) {
        rec.m_older_twin = entry->rec;
        // After equal records A, B and C are added in turn, the entry holds C, whose older twin is
        // B, whose older twin is A.
        entry->rec = rec.m_older_twin->m_newer_twin = &rec;
    } else {
        m_by_keys.insert(keys_hash, &rec);
    }
    // Without memory for it a look-up by the line goes the long way, as for a line spelt otherwise.
    if (enters_mode(rec))
        try {
            m_by_line[line_hash(rec.m_parent, rec.m_line)] = &rec;
        } catch (const std::bad_alloc&) {
        }
}

// The record must be in the index. Taking B out of A, B, C links A and C and leaves the entry
// alone; taking C out moves the entry to B.
void nv_index_c::remove(nv_rec_c& rec)
{
    if (rec.m_older_twin)
        rec.m_older_twin->m_newer_twin = rec.m_newer_twin;
    if (rec.m_newer_twin) {
        rec.m_newer_twin->m_older_twin = rec.m_older_twin;
    } else if (nv_slots_c::slot_t* entry = entry_of(rec, hash(rec.m_parent, rec.m_keys))) {
        if (rec.m_older_twin)
            entry->rec = rec.m_older_twin;
        else
            m_by_keys.erase(*entry);
    }
    rec.m_older_twin = rec.m_newer_twin = nullptr;

    if (!enters_mode(rec))
        return;
    const auto entry = m_by_line.find(line_hash(rec.m_parent, rec.m_line));
    // A later record with the same hash may have taken this place, and its entry must stay.
    if (entry != m_by_line.end() && entry->second == &rec)
        m_by_line.erase(entry);
}

nv_rec_c* nv_index_c::find(const nv_rec_c* parent, const nv_keys_c& keys) const
{
    const nv_slots_c::slot_t* entry = m_by_keys.find(
        hash(parent, keys), [&](const nv_rec_c& rec) { return equal(rec, parent, keys); });
    return entry ? entry->rec : nullptr;
}

nv_rec_c* nv_index_c::find_mode(const nv_rec_c* parent, std::string_view line) const
{
    const auto entry = m_by_line.find(line_hash(parent, line));
    // The map is keyed by the hash alone, so parent and line are checked to rule out a collision.
    if (entry == m_by_line.end() || entry->second->m_parent != parent ||
        entry->second->m_line != line)
        return nullptr;
    return entry->second;
}
