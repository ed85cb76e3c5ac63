// The accounting log: one line per record, with the time, the user and the process.
//
// Only the accounting service writes it. It takes the user and the process of each record from
// the record's sender, as the kernel names them, and takes records from the switch's users alone:
// so nobody writes a record in another's name, and nobody outside the switch writes one at all.
#pragma once

#include "platform/transport/zeq.h"

#include <functional>
#include <string_view>

#include <sys/types.h>

constexpr char AAA_ACCOUNTING_LOG[] = "/var/log/accounting.log";

/// The accounting service's access point, which only the service user can have. A record is a
/// request of this opcode whose payload is the text; the answer is an int32_t errno value, 0 once
/// the record is written.
constexpr zeq_sap_t ZEQ_SAP_ACCOUNTING = 1413;
constexpr uint32_t AAA_ACCOUNTING_RECORD_OPCODE = 7701;

// Hands a record of this process to the accounting service and waits until it is written, or for
// a short while. A failure is noted in the syslog once until a record is written again. A shell
// installs this as its accounting handler.
void aaa_accounting_log(const char* text);

// The service's side: appends a record for the sender, in one write; the log stays open. An errno
// value, or 0: EACCES for a sender that is not one of the switch's users, as its credentials say
// (`sender_has_group`: whether they hold a group).
int aaa_accounting_write(uid_t sender, pid_t process, std::string_view text,
                         const std::function<bool(gid_t)>& sender_has_group);
// Answers a request of the access point.
void aaa_accounting_serve(zeq_handle_t handle, zeq_ref_t request);

// Creates the log, so that only its owner may read or write it; an existing log keeps whom its
// owner lets read it, and loses whom an earlier layout let write.
bool aaa_accounting_create_log();
