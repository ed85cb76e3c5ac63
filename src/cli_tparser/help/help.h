// Help ("?") and completion (Tab) of a partial line.
#pragma once

#include <libtecla.h>

class help_label_ptrs_c;

extern "C" {
/// Help is printed for a program: one line for each candidate, "1" for a word or "0" for a
/// placeholder, then the name, a tab and the help text.
extern int g_raw_help;

// When an alias is expanded in the line, `*replaced`, if asked for, gets the line with which the
// user is to go on, from malloc; else it is left alone.

/// Prints "?" and the candidates, or the line's error. Returns 0.
int qel_tamber_command_help(const char* line, char** replaced);
/// Adds the completions of the last word; 1, and nothing else, unless the cursor is at the end.
int qel_tamber_command_completion(WordCompletion* completions, const char* line, int cursor,
                                  char** replaced);
/// A key action for a line that is a VRF name: extends it as far as the known names agree.
int qel_vrf_token_completion(GetLine* editor);
/// Writes every command of the current mode that begins with `prefix`.
void qel_get_command_list(const char* prefix, FILE* out);
}

/// Adds the management peer's candidates; -1 when it gives no list.
int get_remote_help(const char* line, const char* peer, help_label_ptrs_c* labels);

/// Sorts the candidates and lists them in two columns, with pauses.
void clic_print_token_help(help_label_ptrs_c& labels);
