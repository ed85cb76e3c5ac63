// The shell's line editor: libtecla, with a history kept by mode and access to the line being
// edited. Every function does nothing (and answers 0 or "") for a null editor.
#pragma once

#include "platform/editor/mode_history.h"

#include <libtecla.h>

#include <functional>
#include <span>
#include <string>

/// The editor of this process; null when lines do not come from a terminal.
extern GetLine* gl_in_lib;

extern "C" {

// History. The selected group (libtecla's gl_group_history) decides which lines are recalled: its
// own, the global ones, and those that entered a mode no deeper than the current one.

/// Adds a line to the selected group. Blank lines and immediate repetitions are not kept.
int gl_add_history_line(GetLine* editor, const char* line);

/// Forgets the line that was read last, if it was kept.
int gl_clear_history_lastline(GetLine* editor);

/// Reports the depth of the mode stack after, or the depth of the mode of, the line read last.
int gl_history_set_level(GetLine* editor, int level, int reason);

/// Moves the line that was read last into `group`.
int gl_history_fix_group(GetLine* editor, int group);

/// While set, a mode recalls only the lines that belong to it or were typed in it.
int gl_history_strict_group(int strict);

/// Keeps at most `lines` lines; 0 switches the history off.
void gl_history_set_size(GetLine* editor, int lines);

// The line being edited; for key actions and completion callbacks.

/// The whole line as the running key action found it.
const char* gl_get_buffer(GetLine* editor);

/// Editing goes on with `line` once the running action or callback has returned.
int gl_replace_line(GetLine* editor, const char* line);

/// Shows the prompt as plain text, without attributes.
void gl_prompt_normal(GetLine* editor);
}

/// Every kept line, oldest first.
std::span<const gl_history_entry_t> gl_history_entries(GetLine* editor);

/// An editor on standard input and output that reads no configuration file; null on failure.
GetLine* gl_create(size_t max_line_length);
void gl_destroy(GetLine* editor);

/// Reads a line, without its line end, and adds it to the history. Null when reading stopped:
/// gl_return_status says why. The text is valid until the next call.
const char* gl_read_line(GetLine* editor, const char* prompt);

/// Gives the line that is being read another prompt.
void gl_change_prompt(GetLine* editor, const char* prompt);

enum class gl_key_result_t {
    keep_editing, ///< the action printed nothing
    redraw,       ///< the action printed whole lines: show the prompt and the line again
    drop_line     ///< gl_read_line returns an empty line
};

/// Runs with the terminal's output processing on and the cursor where the user left it.
using gl_key_action_t = std::function<gl_key_result_t(const char* line, size_t cursor)>;

/// Switches between vi's editing mode and emacs's (libtecla's "edit-mode vi" and "edit-mode
/// emacs").
void gl_edit_mode_vi(GetLine* editor, bool vi);

/// Completes the line as typed, at the cursor; cpl_add_completion takes that line's text too.
using gl_completion_t = std::function<void(WordCompletion* words, const char* line, int cursor)>;
bool gl_complete_with(GetLine* editor, gl_completion_t complete);

/// Binds a key (in libtecla's notation, such as "^Z") in both editing modes. False on failure.
bool gl_bind_key(GetLine* editor, const char* key, gl_key_action_t action);
