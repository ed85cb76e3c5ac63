// The values of "dynamic per-process" tokens that a shell supplies for itself. They never reach the
// server, so they end with the shell however it ends.
#pragma once

#include "cli_private/tokens/runtime/cli_dynamic_token.h"

/// False when memory ran out.
bool cli_add_dynamic_item_with_pid(const char* token, const char* keyword, unsigned pid);
void cli_del_dynamic_item_with_pid(const char* token, const char* keyword, unsigned pid);

/// The token of that name, or null: if it is `per_process` this process's own, else the server's.
dynamic_token_c* find_run_time_token(const dynamic_token_ptrs_c& server_tokens, const char* name,
                                     bool per_process);
