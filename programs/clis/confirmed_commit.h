#pragma once

// A commit that is undone unless another confirms it in time. The configuration to return to waits
// in a file, so that a restart in between undoes the commit too.

#include "programs/clis/server.h"

/// Before the start-up configuration is loaded: takes back a commit that was never confirmed.
void undo_unconfirmed_commit();
/// For the main loop: starts the rollback when its time has come.
void watch_confirmed_commit(server_t& server);

void register_confirmed_commit_commands(server_t& server);
