#pragma once

// Access points as socket files under the root. Fixed ones lie in a directory that only the service
// user can write; a subscription is a further link to the subscriber's socket, in a directory
// named after the opcode. Only platform/transport uses this.

#include "platform/system/files.h"
#include "platform/transport/zeq.h"

#include <vector>

namespace zeq {

/// How many names a process has for its dynamic access points; it takes them in turn.
constexpr size_t DYNAMIC_SAPS_OF_A_PROCESS = 256;
zeq_sap_t new_dynamic_sap();
bool is_dynamic(zeq_sap_t sap);

// Both give non-blocking sockets.
unique_fd_c listen_at(zeq_sap_t sap);
unique_fd_c connect_to(zeq_sap_t sap);
void remove_access_point(zeq_sap_t sap);

bool add_subscriber(uint32_t opcode, zeq_sap_t sap);
void remove_subscriber(uint32_t opcode, zeq_sap_t sap);
std::vector<zeq_sap_t> subscribers_of(uint32_t opcode);

/// Keeps a new descriptor off the numbers of the standard streams, which a shell swaps about.
unique_fd_c above_standard_streams(int fd);

} // namespace zeq
