#include "cli_tparser/session/idle_timer.h"

#include "cli_tparser/session/clic.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/log/debug.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <unistd.h>

int cli_debug_idle_timeout = 0;

namespace {

constexpr long longest_period = 10;
constexpr long shortest_timeout_with_warning = 120;
// A minute, and some of the period that may pass before the timer looks again.
constexpr long warning_lead = 67;

unsigned key_count = 0;

#define IDLE_TRACE(...) (cli_debug_idle_timeout ? std::printf("idle_timer: " __VA_ARGS__) : 0)

} // namespace

int clic_init_idle_timer()
{
    if (active_timer_init())
        return 1;
    cli_debug_history("sys: Couldn't initialize active timer %s", std::strerror(errno));
    return 0;
}

void clic_note_key_activity()
{
    ++key_count;
}

unsigned idle_timer_c::get_key_count()
{
    return key_count;
}

long idle_timer_c::get_idle_time() const
{
    if (m_stopped || !m_handle)
        return 0;
    const auto idle = std::chrono::floor<std::chrono::seconds>(cli_clock_now() - m_last_activity);
    return std::max<long>(static_cast<long>(idle.count()), 0);
}

bool idle_timer_c::start(unsigned timeout)
{
    if (!m_handle)
        m_handle = active_timer_create([this] { run(); });
    m_stopped = false;
    m_timeout = timeout;
    m_noted_key_count = key_count;
    if (timeout == 0)
        return active_timer_stop(m_handle);

    const long remaining = static_cast<long>(timeout) - get_idle_time();
    IDLE_TRACE("START: time_remaining %ld m_idle is %d\n", remaining, static_cast<int>(timeout));
    const long period = std::clamp(remaining, 1L, longest_period);
    IDLE_TRACE("START: timer seconds is %ld remaining %ld\n", period, remaining);
    return active_timer_start(m_handle, std::chrono::seconds(period));
}

bool idle_timer_c::restart()
{
    IDLE_TRACE("RESTART: \n");
    m_last_activity = cli_clock_now();
    m_warned = false;
    return start(m_timeout);
}

unsigned idle_timer_c::reset()
{
    IDLE_TRACE("RESET: \n");
    m_last_activity = cli_clock_now();
    m_warned = false;
    return m_noted_key_count = key_count;
}

void idle_timer_c::stop()
{
    IDLE_TRACE("STOP\n");
    active_timer_stop(m_handle);
    m_stopped = true;
}

bool idle_timer_c::cancel()
{
    return active_timer_cancel(std::exchange(m_handle, 0));
}

void idle_timer_c::run()
{
    if (key_count != m_noted_key_count || m_timeout == 0) {
        restart();
        return;
    }
    const long remaining = static_cast<long>(m_timeout) - get_idle_time();
    IDLE_TRACE("run: time until timeout %d \n", static_cast<int>(remaining));
    if (remaining <= 0) {
        std::printf("\n\n** Session idled out **\n");
        std::fflush(stdout);
        CLI_SYSLOG(msg_error_CLIC_IDLED_OUT, m_session ? m_session->user.name.c_str() : "",
                   m_session ? m_session->terminal.name.c_str() : "");
        kill(getpid(), SIGTERM);
        return;
    }
    if (m_timeout >= shortest_timeout_with_warning && !m_warned && remaining < warning_lead) {
        std::fputs(
            "\n\n** Warning: session will be closed in 1 minute if there is no activity **\n",
            stderr);
        m_warned = true;
    }
    start(m_timeout);
}
