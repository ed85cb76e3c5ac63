// Saves the configuration on a session's behalf, by running a shell. That shell needs the daemon
// too, so the request is answered only when it has ended.
#pragma once

#include "platform/transport/zeq.h"

#include <map>

class fast_writer_c {
public:
    explicit fast_writer_c(zeq_handle_t handle) : m_handle(handle) {}

    void start(zeq_message_ptr request);
    // Answers the requests whose shells have ended.
    void collect();

private:
    void answer(zeq_ref_t request, int error) const;

    zeq_handle_t m_handle;
    std::map<pid_t, zeq_message_ptr> m_running;
};
