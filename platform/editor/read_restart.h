// Ending libtecla's read so that it starts again with another line. libtecla offers no way to
// change the line from a callback; a signal that it traps ends the read before any further key is
// looked at. It sees that signal only when the shell asks for a restart: one that another process
// sends waits until the read has ended, and is then dropped, as the signal's own action is to.
#pragma once

#include <csignal>

constexpr int restart_signal = SIGURG;

/// Ends the read that runs, once the running action or callback has returned.
void ask_read_restart();

/// While it lives, libtecla reads: the restart signal stays blocked unless the shell asks for it.
class restartable_read_c {
public:
    restartable_read_c();
    ~restartable_read_c();
    restartable_read_c(const restartable_read_c&) = delete;
    restartable_read_c& operator=(const restartable_read_c&) = delete;

private:
    bool m_was_blocked = false;
};
