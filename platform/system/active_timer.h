// One-shot timers whose actions run on the thread that serves them: a program polls
// `active_timer_fd` beside its other descriptors and calls `active_timer_run_due`.
#pragma once

#include "platform/system/clock.h"

/// 0 stands for no timer.
using active_timer_t = unsigned;

/// False when the system gives no timer; the other functions then fail too.
bool active_timer_init();
int active_timer_fd();
void active_timer_run_due();

/// A stopped timer. The action may start, stop and cancel timers.
active_timer_t active_timer_create(std::function<void()> action);

// False for a timer that does not exist.
bool active_timer_start(active_timer_t timer, cli_duration_t delay);
bool active_timer_stop(active_timer_t timer);
bool active_timer_cancel(active_timer_t timer);
