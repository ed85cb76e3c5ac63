#pragma once

// What the syslog needs of the system below it: where its lines go and the time that paces them.
// Defined in system/, which knows the root and the clock.

#include <chrono>
#include <string_view>

/// Appends one finished line to the switch's log; false when it could not, and the line then goes
/// to the host's syslog.
bool syslog_sink_write(std::string_view line);

/// The system's clock, which the limit on repeated messages reads.
std::chrono::microseconds syslog_sink_now();
