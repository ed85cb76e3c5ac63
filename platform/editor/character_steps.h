// The keys that move or delete by a character, made to step over a whole one (see
// terminal_text.h): the action by which the shell sees the cursor, and vi's command-mode steps.
#pragma once

#include <libtecla.h>

/// The key sequence by which the shell sees the cursor.
constexpr char observing_keys[] = "\x1c";

/// Registers the actions and binds the keys that do not depend on the editing mode; false when
/// `observing_keys` could not be bound.
bool register_character_steps(GetLine* editor);

/// Binds vi's command-mode keys that move or delete by a character to the shell's steps, or, out
/// of vi mode, leaves those keys to the mode.
void bind_vi_character_steps(GetLine* editor, bool vi);
