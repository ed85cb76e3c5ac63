// Giving libtecla what it shows of a line before it reads it: the lines it may recall, the prompt
// and the start of the line, each in its text (see terminal_text.h).
#pragma once

#include "platform/editor/editor_state.h"

#include <optional>
#include <string>
#include <string_view>

struct editor_line_t {
    std::string prompt;
    std::string start;
    int cursor = -1; ///< in `start`; -1 at its end
};

/// Gives libtecla the lines it may recall, and the prompt and start of the line to read, in its
/// text: what it holds keeps its characters for the whole line, and room is left for those typed.
/// When the prompt and start cannot be translated, or libtecla edits nothing as the output is no
/// terminal, the line is read as bytes.
editor_line_t prepare_line(GetLine* editor, editor_state_t& state, const std::string& start,
                           std::optional<size_t> cursor);

/// A prompt as libtecla is to show it, when its characters cannot all be translated.
std::string prompt_for_editor(std::string_view prompt);
