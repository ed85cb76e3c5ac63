// The accounting log: one line per record, with the time, the user and the process.
#pragma once

constexpr char AAA_ACCOUNTING_LOG[] = "/var/log/accounting.log";

// Appends a record for this process's user, in one write; the log stays open. A shell installs
// this as its accounting handler.
void aaa_accounting_log(const char* text);

// Creates the log, so that every user's shell can append to it and only the owner read it.
bool aaa_accounting_create_log();
