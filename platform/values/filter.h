#pragma once

#include "platform/values/msg.h"

#include <sys/types.h>

class msg_que_c;

/// What a command's output passes through. The base lets it go straight to standard output.
class filter_c {
public:
    virtual ~filter_c() = default;

    /// Adds to a request what its receiver must know of the filter.
    virtual int setup(msg_c& /*request*/) { return 0; }
    /// Receives a reply, and the output ahead of it, as `msg_que_c::cli_receive` does.
    virtual int receive(msg_que_c& queue, msg_c& msg, const char* handler);
    /// Starts the filter commands for output that this process prints; 1 when any was started.
    virtual int m_exec_cmd_list() { return 0; }
    /// Waits for them; 0 when one of them failed, else 1.
    virtual int m_wait_cmd_list() { return 1; }
    virtual pid_t m_cmd_list_last_pid() { return 0; }

    /// The commands after "|".
    void set_filter_cmd_list(const string_array_c& commands) { m_filter_cmd_list = commands; }
    string_array_c& get_filter_cmd_list() { return m_filter_cmd_list; }

protected:
    string_array_c m_filter_cmd_list;
};
