// The keys of the common terminals that libtecla knows no sequence for.
#pragma once

#include <libtecla.h>

/// Binds Home, End, Insert, Delete, Page Up and Page Down as xterm, screen and tmux, the Linux
/// console, rxvt and the VT terminals send them, in every editing mode.
void bind_terminal_keys(GetLine* editor);
