/*
 * Keeps a bounded list of typed lines and picks those that a mode recalls. After add, the newest
 * entry stays open to forget_last, set_level and fix_group, which reach it through last_added
 * until m_last_kept is cleared.
 */
#include "platform/editor/mode_history.h"

#include <algorithm>

void mode_history_c::add(std::string_view line, int group, std::time_t when)
{
    m_last_kept = m_limit > 0 && line.find_first_not_of(" \t") != std::string_view::npos;
    if (!m_last_kept)
        return;
    // Only the newest entry is compared: a, b, a keeps three. A repeat gets a new time and serial.
    if (!m_entries.empty() && m_entries.back().line == line &&
        m_entries.back().typed_group == group)
        m_entries.pop_back();
    m_entries.push_back({std::string(line), when, group, group, m_level, ++m_serials});
    trim();
}

void mode_history_c::forget_last()
{
    if (last_added())
        m_entries.pop_back();
    m_last_kept = false;
}

void mode_history_c::set_level(int level, int reason)
{
    m_level = level;
    if (auto* entry = last_added(); entry && reason != GL_LEVEL_KEPT)
        entry->level = level;
}

void mode_history_c::fix_group(int group)
{
    if (auto* entry = last_added())
        entry->group = group;
}

void mode_history_c::set_limit(size_t lines)
{
    m_limit = lines;
    trim();
}

std::vector<const gl_history_entry_t*> mode_history_c::recalled(int group, bool strict) const
{
    const auto is_recalled = [&](const gl_history_entry_t& entry) {
        switch (entry.group) {
        case GL_GROUP_GLOBAL:
            return !strict || entry.typed_group == group;
        // A line typed in group 5 that entered level 2 is recalled by group 7 at level 2, not at
        // level 1.
        case GL_GROUP_MODE_CHANGE:
            return entry.typed_group == group || (!strict && entry.level <= m_level);
        default:
            return entry.group == group;
        }
    };
    // These point into m_entries, so a later add, forget_last or set_limit may leave them
    // dangling.
    std::vector<const gl_history_entry_t*> lines;
    for (const auto& entry : m_entries)
        if (is_recalled(entry))
            lines.push_back(&entry);
    return lines;
}

gl_history_entry_t* mode_history_c::last_added()
{
    return m_last_kept && !m_entries.empty() ? &m_entries.back() : nullptr;
}

void mode_history_c::trim()
{
    // Without the check, a list shorter than the limit would give an iterator before its
    // beginning.
    if (m_entries.size() > m_limit)
        m_entries.erase(m_entries.begin(), m_entries.end() - static_cast<std::ptrdiff_t>(m_limit));
}
