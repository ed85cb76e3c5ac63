// In which process a command's handler runs.
#pragma once

extern "C" {
// Set by a host that takes commands' output as key/value pairs for its script interpreter. Handlers
// then run in the host's own process.
extern int g_return_pairs_to_python;

// Marks this process as a child that was forked to run a handler.
void cli_set_forked_child();
int cli_is_forked_child();
}
