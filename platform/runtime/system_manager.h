// Requests to the system manager, whose duties the shell daemon takes on here.
#pragma once

#include "platform/transport/zeq.h"

#include <string>

constexpr uint32_t SYSMGR_FAST_WRITE_OPCODE = 1399;

// The request and, with `status` filled in, its answer.
struct sysmgr_fast_write_t {
    uint32_t number;
    int32_t status;
};

// Asks for the running configuration to be saved. The answer comes under the token of `*sent`.
// Returns 0 or a status.
int sysmgrcmn_nbs_fast_write_mem(zeq_handle_t handle, uint32_t number, zeq_ref_t* sent);

// Reads the answer: 0 when the configuration was saved, else a status, as in `*status`.
int sysmgrcmn_nbr_fast_write_mem(zeq_ref_t answer, int* status);

// The host's path of the directory that a service works in.
std::string sysmgrcmn_tmp_directory_uri_get(const char* service);
