// The messages with which the interface manager's shared database keeps its readers current.
#pragma once

#include "platform/transport/zeq.h"

// The database was made anew: readers must attach again.
constexpr uint32_t FSRV_SDB_REATTACH_OPCODE = 1397;

constexpr int FSRV_SDB_MESSAGE_TAKEN = 0x41270002;

// FSRV_SDB_MESSAGE_TAKEN when the message was the database client's, else 0.
int fsrv_sdb_process_msg(zeq_handle_t handle, zeq_ref_t message);
