/*
 * Passes the shell's history calls on to the `mode_history_c` kept in the editor's state; a null
 * editor is ignored. Nothing here touches libtecla's own list, which `prepare_line` brings into
 * line before the next read.
 */
#include "platform/editor/editor_state.h"

#include <algorithm>
#include <cstring>

namespace {

// One setting for all editors, which `prepare_line` looks up at each read.
bool strict_groups = false;

} // namespace

bool strict_history_groups()
{
    return strict_groups;
}

int gl_add_history_line(GetLine* editor, const char* line)
{
    if (editor && line)
        state_of(editor).history.add(line, selected_group(editor), std::time(nullptr));
    return 0;
}

int gl_clear_history_lastline(GetLine* editor)
{
    if (editor)
        state_of(editor).history.forget_last();
    return 0;
}

int gl_history_set_level(GetLine* editor, int level, int reason)
{
    if (editor)
        state_of(editor).history.set_level(level, reason);
    return 0;
}

int gl_history_fix_group(GetLine* editor, int group)
{
    if (editor)
        state_of(editor).history.fix_group(group);
    return 0;
}

int gl_history_strict_group(int strict)
{
    strict_groups = strict != 0;
    return 0;
}

void gl_history_set_size(GetLine* editor, int lines)
{
    // A negative count becomes 0 before the cast, which would otherwise turn -1 into the largest
    // size_t.
    if (editor)
        state_of(editor).history.set_limit(static_cast<size_t>(std::max(lines, 0)));
}

std::span<const gl_history_entry_t> gl_history_entries(GetLine* editor)
{
    if (!editor)
        return {};
    return state_of(editor).history.entries();
}
