#pragma once

#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"

/// Holds the write side of the server state's lock. Nothing may wait for a peer meanwhile.
class write_guard_c {
public:
    write_guard_c(const clis_c& state, wrq_lock_t* lock)
        : m_state(state), m_held(state.acquire_lock(clis_c::write_side, lock) ? lock : nullptr)
    {
    }
    ~write_guard_c()
    {
        if (m_held)
            m_state.release_lock(clis_c::write_side, m_held);
    }
    write_guard_c(const write_guard_c&) = delete;
    write_guard_c& operator=(const write_guard_c&) = delete;

private:
    const clis_c& m_state;
    wrq_lock_t* m_held;
};

/// The switch's running configuration. Recording a command also changes the server state: its
/// interface blocks, and the mark that there is something to save.
class running_db_c : public nv_db_c {
public:
    explicit running_db_c(wrq_lock_t* lock) : m_lock(lock) {}

    void handle_single_cmd(const char* fq, const char* comment, unsigned crypt, unsigned force_add,
                           unsigned skip_default_check) override;
    /// Records an executed command, given in any form.
    void record(const std::string& fq, const char* comment = nullptr, bool crypt = false);
    void mark_dirty();

private:
    wrq_lock_t* m_lock;
    time_t m_last_change = 0;
};
