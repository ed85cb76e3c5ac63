#include "platform/log/debug.h"

#include "platform/log/syslog.h"
#include "platform/values/text.h"

#include <ctime>
#include <deque>
#include <mutex>

#include <unistd.h>

unsigned g_cli_lib_debug_filter;
FILE* g_cli_lib_debug_fp;

namespace {

constexpr size_t HISTORY_SIZE = 512;

std::mutex g_history_mutex;

std::deque<std::string>& history()
{
    static auto& events = *new std::deque<std::string>;
    return events;
}

} // namespace

void cli_debug_history(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string event = text_vformat(format, arguments);
    va_end(arguments);
    CLI_TRACE(trace_bit::history, "%s", event.c_str());

    const std::lock_guard lock(g_history_mutex);
    if (history().size() == HISTORY_SIZE)
        history().pop_front();
    history().push_back(std::move(event));
}

std::vector<std::string> cli_debug_history_read()
{
    const std::lock_guard lock(g_history_mutex);
    return {history().begin(), history().end()};
}

void cli_debug_history_clear()
{
    const std::lock_guard lock(g_history_mutex);
    history().clear();
}

void buginf(const char* format, ...)
{
    FILE* stream = g_cli_lib_debug_fp ? g_cli_lib_debug_fp : stderr;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
    std::fflush(stream);
}

void cli_trace(trace_form form, const char* function, int line, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string message = text_vformat(format, arguments);
    va_end(arguments);
    if (!message.ends_with('\n'))
        message += '\n';

    if (!g_cli_lib_debug_fp) {
        syslog_vmsg_params = {.preamble = "", .facility = LOG_USER, .pid = getpid()};
        quon_orva_syslog(&syslog_vmsg_params, LOG_DEBUG, "%s:%d %s", function, line,
                         message.c_str());
        if (form == trace_form::full)
            std::fputs(message.c_str(), stdout);
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y %B %d %T", localtime_r(&now.tv_sec, &local));
    buginf("%s.%03ld [%u] %s:%d\n%s", stamp, now.tv_nsec / 1'000'000,
           static_cast<unsigned>(getpid()), function, line, message.c_str());
}
