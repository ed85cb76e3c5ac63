// Answers the requests that reach the daemon's access point.
#pragma once

#include "platform/transport/zeq.h"
#include "programs/qeld/fast_write.h"
#include "programs/qeld/state.h"

class shell_service_c {
public:
    shell_service_c(zeq_handle_t handle, daemon_state_c& state)
        : m_handle(handle), m_state(state), m_fast_writer(handle)
    {
    }

    void serve(zeq_message_ptr request);
    void on_child_ended() { m_fast_writer.collect(); }

private:
    void serve_configuration_request(zeq_ref_t request);
    void send_interface_table(zeq_ref_t request) const;
    void send_policy_verdict(zeq_ref_t request) const;
    void send_stored(zeq_ref_t request, std::string_view record);
    template <typename Entry>
    void send_list(zeq_ref_t request, daemon_state_c::table_t table);
    void send_status(zeq_ref_t request, int error) const;

    zeq_handle_t m_handle;
    daemon_state_c& m_state;
    fast_writer_c m_fast_writer;
};
