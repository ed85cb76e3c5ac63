/*
 * Serves any number of timers with one timerfd, which is set to the earliest deadline among them.
 * Starting or stopping a timer sets it anew; when it fires, `active_timer_run_due` runs the
 * actions that are due and sets it for the rest. The set has no lock, so its calls belong on one
 * thread.
 */
#include "platform/system/active_timer.h"

#include "platform/system/files.h"

#include <map>
#include <optional>
#include <vector>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

struct timer_entry_t {
    std::function<void()> action;
    // Empty while the timer is stopped.
    std::optional<cli_duration_t> deadline;
};

struct timer_set_t {
    unique_fd_c alarm;
    std::map<active_timer_t, timer_entry_t> timers;
    active_timer_t last_id = 0;
};

// Never destroyed: objects with static lifetime cancel their timers while the process ends.
timer_set_t& timer_set()
{
    static auto* set = new timer_set_t;
    return *set;
}

bool set_alarm()
{
    std::optional<cli_duration_t> first;
    for (const auto& [id, timer] : timer_set().timers)
        if (timer.deadline && (!first || timer.deadline < first))
            first = timer.deadline;
    itimerspec setting{};
    if (first) {
        // Real time left, rounded up so that the alarm isn't early: 1500 ms become 1 s and
        // 500,000,001 ns. Without a deadline the setting stays zero, which disarms the alarm.
        const long milliseconds = cli_poll_timeout(*first);
        // A value of zero would disarm the alarm.
        setting.it_value = {milliseconds / 1000, milliseconds % 1000 * 1'000'000 + 1};
    }
    return timerfd_settime(timer_set().alarm.get(), 0, &setting, nullptr) == 0;
}

bool set_deadline(active_timer_t id, std::optional<cli_duration_t> deadline)
{
    const auto timer = timer_set().timers.find(id);
    if (timer == timer_set().timers.end())
        return false;
    if (timer->second.deadline == deadline)
        return true;
    timer->second.deadline = deadline;
    return set_alarm();
}

} // namespace

bool active_timer_init()
{
    auto& alarm = timer_set().alarm;
    if (!alarm)
        alarm.reset(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
    return static_cast<bool>(alarm);
}

int active_timer_fd()
{
    return timer_set().alarm.get();
}

void active_timer_run_due()
{
    const auto now = cli_clock_now();
    auto& timers = timer_set().timers;
    std::vector<active_timer_t> due;
    for (const auto& [id, timer] : timers)
        if (timer.deadline && *timer.deadline <= now)
            due.push_back(id);
    // An action may change any timer, so each id is looked up again, and one that was cancelled,
    // stopped or put off meanwhile is skipped.
    for (const active_timer_t id : due) {
        const auto timer = timers.find(id);
        if (timer == timers.end() || !timer->second.deadline || *timer->second.deadline > now)
            continue;
        // Cleared before the action runs, so that a restart from within the action isn't lost.
        timer->second.deadline.reset();
        // A copy, because an action that cancels its own timer would destroy the function while it
        // runs.
        const auto action = timer->second.action;
        action();
    }
    // Setting the alarm also takes back its readiness.
    set_alarm();
}

active_timer_t active_timer_create(std::function<void()> action)
{
    auto& set = timer_set();
    if (!set.alarm)
        return 0;
    // Ids start at 1, which keeps 0 free for no timer.
    set.timers[++set.last_id].action = std::move(action);
    return set.last_id;
}

bool active_timer_start(active_timer_t timer, cli_duration_t delay)
{
    return set_deadline(timer, cli_clock_now() + delay);
}

bool active_timer_stop(active_timer_t timer)
{
    return set_deadline(timer, std::nullopt);
}

bool active_timer_cancel(active_timer_t timer)
{
    // The alarm stays set and may wake the program once for nothing; `active_timer_run_due` then
    // sets it anew.
    return timer_set().timers.erase(timer) != 0;
}
