#pragma once

#include <csignal>

/// For the length of a wait at start-up, Ctrl-C ends the process quietly.
class startup_wait_c {
public:
    /// Ends the process, naming `waiter`, when the handler cannot be installed.
    explicit startup_wait_c(const char* waiter);
    ~startup_wait_c();
    startup_wait_c(const startup_wait_c&) = delete;
    startup_wait_c& operator=(const startup_wait_c&) = delete;

private:
    struct sigaction m_action {};
    sigset_t m_mask{};
};
