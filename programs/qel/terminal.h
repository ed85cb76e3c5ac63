#pragma once

#include "programs/qel/session.h"

/// Runs a session for a user at a terminal, and returns the exit status.
int run_on_terminal(session_kind_t kind, int options);
