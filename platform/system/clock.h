#pragma once

// The one clock behind every wait and time-out. It can run faster than real time, so that tests
// don't sit through time-outs: in one process by `cli_clock_set_speed`, in a started program by
// the environment variable QEL_CLOCK_SPEED.

#include <chrono>
#include <functional>

using cli_duration_t = std::chrono::microseconds;

/// Monotonic, from an arbitrary start.
cli_duration_t cli_clock_now();
void cli_clock_set_speed(unsigned times_real);

/// What to give `poll` in order to wake at `deadline`: real milliseconds, rounded up.
int cli_poll_timeout(cli_duration_t deadline);

/// False when a signal ended the sleep early.
bool cli_sleep(cli_duration_t duration);
/// Polls finely until `done` holds (true) or `limit` has passed (false).
bool cli_wait_until(cli_duration_t limit, const std::function<bool()>& done);
