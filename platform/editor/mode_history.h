// The editor's history, kept by mode: which lines are kept, and which a mode may recall. It knows
// nothing of the editor that shows them (see history_loading.h).
#pragma once

#include <cstddef>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// History groups with a meaning of their own. Every other number stands for one mode.
constexpr int GL_GROUP_GLOBAL = -1;     ///< a command that every mode knows
constexpr int GL_GROUP_MODE_CHANGE = 1; ///< a command that entered a mode

/// Why the depth of the mode stack is reported to gl_history_set_level.
constexpr int GL_LEVEL_KEPT = 0;      ///< the line left a mode, or stayed in it
constexpr int GL_LEVEL_ENTERED = 1;   ///< the line entered a mode
constexpr int GL_LEVEL_ENCLOSING = 2; ///< the line is a command of an enclosing mode

struct gl_history_entry_t {
    std::string line;
    std::time_t time = 0;
    int group = 0;            ///< the group the line belongs to
    int typed_group = 0;      ///< the group that was selected when it was typed
    int level = 1;            ///< depth of the mode it belongs to, or that it entered
    unsigned long serial = 0; ///< no other line of the editor has it
};

class mode_history_c {
public:
    static constexpr size_t default_lines = 256;

    /// Keeps `line`, typed while `group` was selected. Blank lines are not kept, and a line that
    /// repeats the one before in the same group replaces it.
    void add(std::string_view line, int group, std::time_t when);
    /// A new line is being read: until it is added, no line is the one added last.
    void start_line() { m_last_kept = false; }
    /// Forgets the line that was added last, if it was kept.
    void forget_last();
    /// The depth of the mode stack now; the line added last takes it unless `reason` is
    /// GL_LEVEL_KEPT.
    void set_level(int level, int reason);
    /// Moves the line added last, if it was kept, into `group`.
    void fix_group(int group);
    /// Keeps at most `lines` lines, the newest; 0 keeps none.
    void set_limit(size_t lines);

    /// Every kept line, oldest first.
    std::span<const gl_history_entry_t> entries() const { return m_entries; }
    /// The lines that `group` recalls, oldest first: its own, the global ones, and those that
    /// entered a mode no deeper than the current one. When `strict`, only its own and those typed
    /// in it.
    std::vector<const gl_history_entry_t*> recalled(int group, bool strict) const;

private:
    gl_history_entry_t* last_added();
    void trim();

    std::vector<gl_history_entry_t> m_entries;
    size_t m_limit = default_lines;
    bool m_last_kept = false;
    int m_level = 1;
    unsigned long m_serials = 0;
};
