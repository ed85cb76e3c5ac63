// What the shell keeps beside each libtecla editor, shared by the files of the editor's layer.
#pragma once

#include "platform/editor/editor.h"
#include "platform/editor/mode_history.h"

#include <list>
#include <optional>
#include <string>
#include <vector>

struct editor_state_t {
    mode_history_c history;

    /// The lines that libtecla holds, oldest first, as it holds them, and the group they went
    /// into.
    std::vector<unsigned long> loaded;
    std::vector<std::string> loaded_text;
    std::optional<int> loaded_group;
    bool loaded_as_bytes = false;
    /// The lines that libtecla was not given, the last time it was given them anew, as their
    /// characters did not fit.
    std::vector<unsigned long> passed_over;

    std::string prompt;
    std::string editor_prompt; ///< the prompt as libtecla holds it
    std::string buffer;
    std::optional<std::string> replacement;
    std::optional<size_t> replacement_cursor; ///< in the replacement's bytes; else at its end
    /// The rows above the cursor that the line read last left, which its next reading takes
    /// the place of.
    size_t rows_to_clear = 0;
    bool line_dropped = false;
    std::list<gl_key_action_t> actions;
    gl_completion_t complete;
};

editor_state_t& state_of(GetLine* editor);

/// The group of history that libtecla has selected.
int selected_group(GetLine* editor);

/// Whether a mode recalls only the lines that belong to it or were typed in it.
bool strict_history_groups();
