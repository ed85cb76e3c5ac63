// Keeping and restoring the terminal's size and paging. Questions and the size itself are in
// qel/handler.h, since handlers use them too.
#pragma once

#include "qel/handler.h"

extern "C" {

// Size and paging. These do nothing without a line editor, and always return 0.
int cli_save_terminal_settings();
int cli_restore_terminal_settings();
int cli_set_default_terminal_settings();

// Paging alone.
void cli_save_terminal_length();
void cli_restore_terminal_length();
}
