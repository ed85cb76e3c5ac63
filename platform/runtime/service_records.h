// What a shell asks of the profile services and of the remote fabric-access service.
#pragma once

#include "platform/transport/zeq.h"

#include <cstddef>

constexpr zeq_sap_t ZEQ_SAP_CONFIG_PROFILES = 489;
constexpr zeq_sap_t ZEQ_SAP_MAINTENANCE_PROFILES = 1411;
constexpr zeq_sap_t ZEQ_SAP_FABRIC_ACCESS = 1197;

/// A configuration request with a profile_request_t, answered with a profile_reply_t.
constexpr uint32_t PROFILE_COMMAND_OPCODE = 7689;
/// Carries a terminated line, and is answered with "TRUE" when a remote shell must not run it.
constexpr uint32_t FABRIC_IS_BLOCKED_OPCODE = 270343;
constexpr size_t FABRIC_MAX_LINE = 256;

struct profile_request_t {
    uint32_t reserved1;
    int32_t terminal_session;
    uint32_t reserved2;
    char fq_command[4098];
    char user_name[128];
    char session_id[40];
    char config_profile[100];      ///< empty outside the configuration-profile mode
    char maintenance_profile[128]; ///< empty outside the maintenance-profile mode
    char reserved3[4102];
    char terminal[200];
};
static_assert(sizeof(profile_request_t) == 8808 && offsetof(profile_request_t, user_name) == 4110 &&
              offsetof(profile_request_t, config_profile) == 4278 &&
              offsetof(profile_request_t, terminal) == 8608);

struct profile_reply_t {
    int32_t status;
    int32_t reserved;
    int32_t further_status;
};

/// The answers that mean more than "failed".
namespace service_status {
constexpr int run_locally = 0x420C006A;      ///< the command belongs to no profile
constexpr int already_reported = 0x420C007C; ///< it failed, and the user has been told
constexpr int not_for_profiles = 0x420C0001; ///< no profile can hold this command
constexpr int not_permitted = 0x420C0002;
constexpr int not_stored = 0x420C0003;
constexpr int line_card_unsupported = 0x42F7002F;
constexpr int line_card_reported = 0x42F70023;
constexpr int maintenance_failed = 0x43490001;

/// The request was lost or unanswered, so the command may or may not have been applied.
constexpr int outcome_unknown = zeq_error_status(0x3E);
constexpr bool is_outcome_unknown(int status)
{
    const auto bits = static_cast<uint32_t>(status);
    return bits >> 30 == 2 && (bits & 0xfff) == (outcome_unknown & 0xfff);
}
} // namespace service_status
