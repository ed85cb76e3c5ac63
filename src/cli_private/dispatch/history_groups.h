// Each mode recalls its own lines. All of this does nothing while the process has no line editor.
#pragma once

struct GetLine;

void set_gl_in_libtparser(GetLine* editor);

/// The group of a mode: 0 for "/exec", 1 for "chmode", and the next free number for a new name.
int find_history_group(const char* mode);
void cli_history_set_group(const char* mode);

/// Replaces the newest line of the history by a remark that it held a password.
void sensitive_cmd_erase_history();

/// Selects the vi key bindings, or with 0 the emacs ones.
void cli_edit_mode_vi(int on);
