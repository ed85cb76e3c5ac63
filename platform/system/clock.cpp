/*
 * Derives a clock from the steady clock, running at a whole multiple of real time. Deadlines and
 * limits are in this clock's time, and are divided by the speed before the system is asked to
 * wait.
 */
#include "platform/system/clock.h"

#include "platform/values/text.h"

#include <climits>
#include <ctime>

using namespace std::chrono;

namespace {

cli_duration_t real_now()
{
    return duration_cast<cli_duration_t>(steady_clock::now().time_since_epoch());
}

/// The clock read `shown` when real time was `real`, and has run at `speed` since.
struct pace_t {
    cli_duration_t real;
    cli_duration_t shown;
    unsigned speed;
};

pace_t& pace()
{
    static pace_t instance = [] {
        const char* setting = getenv("QEL_CLOCK_SPEED");
        const unsigned speed = text_to_number<unsigned>(setting ? setting : "").value_or(1);
        const cli_duration_t now = real_now();
        // The speed is at least 1, since waits are divided by it.
        return pace_t{now, now, std::max(speed, 1u)};
    }();
    return instance;
}

bool sleep_real(cli_duration_t duration)
{
    const seconds whole = duration_cast<seconds>(duration);
    const timespec span{static_cast<time_t>(whole.count()),
                        static_cast<long>(nanoseconds(duration - whole).count())};
    return duration.count() <= 0 || nanosleep(&span, nullptr) == 0;
}

} // namespace

cli_duration_t cli_clock_now()
{
    const pace_t& current = pace();
    // At speed 10, two real seconds after `real` the clock reads `shown` plus 20 seconds.
    return current.shown + (real_now() - current.real) * current.speed;
}

void cli_clock_set_speed(unsigned times_real)
{
    // Read at the old speed first, so the clock goes on from the same reading without a jump.
    const cli_duration_t shown = cli_clock_now();
    pace() = {real_now(), shown, std::max(times_real, 1u)};
}

int cli_poll_timeout(cli_duration_t deadline)
{
    // At speed 10, a deadline 25 ms away is 2.5 real ms, rounded up to 3. A past one gives 0, as
    // `poll` would take a negative number for no limit.
    const milliseconds left = ceil<milliseconds>((deadline - cli_clock_now()) / pace().speed);
    return static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 0, INT_MAX));
}

bool cli_sleep(cli_duration_t duration)
{
    return sleep_real(duration / pace().speed);
}

bool cli_wait_until(cli_duration_t limit, const std::function<bool()>& done)
{
    constexpr cli_duration_t longest_pause = 20ms;
    if (done())
        return true;
    const cli_duration_t deadline = cli_clock_now() + limit;
    // Pauses are in real time and double from 0.2 ms up to 20 ms, but none goes beyond the
    // deadline.
    for (cli_duration_t pause = 200us;; pause = std::min(pause * 2, longest_pause)) {
        const cli_duration_t left = deadline - cli_clock_now();
        if (left.count() <= 0)
            return false;
        sleep_real(std::min(pause, left / pace().speed));
        if (done())
            return true;
    }
}
