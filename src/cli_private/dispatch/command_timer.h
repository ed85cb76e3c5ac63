/*
 * Times a scope by the life of an object: the constructor reads the clock only if
 * QEL_EXEC_SHOW_TECH is in the environment, and the destructor prints the difference, or nothing
 * without a start.
 */
#pragma once

#include "cli_private/common/switches.h"
#include "platform/system/clock.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

/// While technical-support output is collected, prints how long a scope of the typed line took.
class command_timer_c {
public:
    command_timer_c()
    {
        if (std::getenv("QEL_EXEC_SHOW_TECH"))
            m_start = cli_clock_now();
    }
    ~command_timer_c()
    {
        using namespace std::chrono_literals;
        // Fractions are cut off: 1.9 ms prints as 1.
        if (m_start)
            std::printf("%lld ms. time-taken for '%s'\n",
                        static_cast<long long>((cli_clock_now() - *m_start) / 1ms),
                        g_cli_user_input);
    }
    // A copy would print the time twice.
    command_timer_c(const command_timer_c&) = delete;
    command_timer_c& operator=(const command_timer_c&) = delete;

private:
    std::optional<cli_duration_t> m_start;
};
