#pragma once

#include "platform/system/active_timer.h"

class clic_c;

/// Prints what the idle timer does.
extern int cli_debug_idle_timeout;

/// Readies the process's active timers; without them a session has no idle time-out. 1 on success.
int clic_init_idle_timer();

/// For the shell: the user did something short of entering a line.
extern "C" void clic_note_key_activity();

/// Ends a session, by SIGTERM, that has waited too long for input; warns a minute before.
class idle_timer_c {
public:
    idle_timer_c() = default;
    ~idle_timer_c() { cancel(); }
    idle_timer_c(const idle_timer_c&) = delete;
    idle_timer_c& operator=(const idle_timer_c&) = delete;

    void set_clic(const clic_c* session) { m_session = session; }

    /// Seconds; 0 means no time-out.
    unsigned timeout() const { return m_timeout; }
    void update_timer(unsigned timeout) { m_timeout = timeout; }

    bool is_running() const { return !m_stopped; }
    /// Seconds since the last activity; 0 unless the timer runs.
    long get_idle_time() const;
    static unsigned get_key_count();

    /// Arms the timer for what remains of `timeout`.
    bool start(unsigned timeout);
    /// Notes activity and arms the timer.
    bool restart();
    /// Notes activity only, and returns the activity count.
    unsigned reset();
    void stop();
    bool cancel();

    /// The expiry action.
    void run();

private:
    unsigned m_timeout = 0;
    cli_duration_t m_last_activity = cli_clock_now();
    const clic_c* m_session = nullptr;
    unsigned m_noted_key_count = 0;
    bool m_warned = false;
    bool m_stopped = true;
    active_timer_t m_handle = 0;
};
