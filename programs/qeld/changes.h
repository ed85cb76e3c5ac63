// The store request: makes a change, and tells every session.
#pragma once

#include "cli_tirel/daemon/protocol.h"
#include "platform/transport/zeq.h"
#include "programs/qeld/state.h"

// Handles one store request on behalf of one user. apply() hands the body to the handler for its
// item, which validates it, checks the user's permission, and then stores or announces. The state
// is held by reference, so it must outlive the object.
class change_request_c {
public:
    change_request_c(zeq_handle_t handle, daemon_state_c& state, uid_t user)
        : m_handle(handle), m_state(state), m_user(user)
    {
    }

    // 0, or an errno value with nothing changed.
    int apply(std::string_view record);

private:
    int change_alias(std::string_view body);
    int change_variable(std::string_view body);
    int change_privilege(std::string_view body);
    int change_setting(std::string_view body);
    int raise_event(std::string_view body);

    template <typename Change>
    int change_entry(daemon_state_c::table_t table, qeld_update_t kind, const Change& change);
    // Sends to all subscribers, not just to the session that asked.
    void announce(uint32_t opcode, std::string_view payload = {}) const;
    void announce_update(qeld_update_t kind, std::string_view change) const;

    zeq_handle_t m_handle;
    daemon_state_c& m_state;
    uid_t m_user;
};
