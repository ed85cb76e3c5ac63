#include "platform/log/syslog.h"

#include "platform/log/syslog_sink.h"
#include "platform/values/text.h"

#include <ctime>
#include <map>
#include <mutex>

#include <execinfo.h>
#include <unistd.h>

namespace {

constexpr int BURST = 10;
constexpr std::chrono::seconds BURST_WINDOW{10};

syslog_facility_t g_default_facility{"cli", LOG_LOCAL7, LOG_INFO};

void fill_params(const syslog_facility_t& facility)
{
    syslog_vmsg_params = {.preamble = "", .facility = facility.number, .pid = getpid()};
    set_text_field(syslog_vmsg_params.preamble, syslog_preamble ? syslog_preamble : "");
}

} // namespace

syslog_facility_t* hulvet_sys_facility = &g_default_facility;
const char* syslog_preamble = "";
thread_local syslog_vmsg_params_t syslog_vmsg_params;

int syslog_msg_rate_limit(const syslog_msg_t*, const char* file, int line)
{
    struct window_t {
        std::chrono::microseconds start;
        int count;
    };
    static std::mutex mutex;
    static auto& windows = *new std::map<std::pair<std::string, int>, window_t>;

    const std::lock_guard lock(mutex);
    const std::chrono::microseconds now = syslog_sink_now();
    window_t& window = windows.try_emplace({file, line}, window_t{now, 0}).first->second;
    if (now - window.start >= BURST_WINDOW)
        window = {now, 0};
    if (window.count == BURST)
        return 0;
    ++window.count;
    return 1;
}

void quon_orva_syslog(const syslog_vmsg_params_t* params, int severity, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text(text_trim(text_vformat(format, arguments)));
    va_end(arguments);
    // One message is one line, whatever a user managed to get into it.
    std::ranges::replace(text, '\n', ' ');

    const time_t now = time(nullptr);
    tm local{};
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%F %T", localtime_r(&now, &local));
    const std::string line =
        text_format("%s <%d> %s[%d]: %s%s\n", stamp, severity, program_invocation_short_name,
                    params->pid, params->preamble, text.c_str());

    // Only the service user can write the switch's log; other users' messages go to the host's.
    if (!syslog_sink_write(line))
        syslog(params->facility | severity, "%s%s", params->preamble, text.c_str());
}

void syslog_traceback(const syslog_vmsg_params_t* params, const char* facility, int severity,
                      const char* name)
{
    void* frames[16];
    std::string addresses;
    for (int i = 0, depth = backtrace(frames, std::size(frames)); i < depth; ++i)
        addresses += text_format(" %p", frames[i]);
    quon_orva_syslog(params, severity, "<<%%%s-%d-%s>> Traceback:%s", facility, severity, name,
                     addresses.c_str());
}

void cli_syslog(int severity, const char* format, ...)
{
    if (!hulvet_sys_facility || hulvet_sys_facility->level < severity)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = text_vformat(format, arguments);
    va_end(arguments);
    fill_params(*hulvet_sys_facility);
    quon_orva_syslog(&syslog_vmsg_params, severity, "%s", text.c_str());
}

const char* cli_syslog_upcase_name(const char* name)
{
    static thread_local char capitals[100];
    set_text_field(capitals, name);
    std::ranges::transform(capitals, capitals, to_upper);
    return capitals;
}

bool cli_syslog_admit(const syslog_facility_t* facility, const syslog_msg_t& message,
                      const char* file, int line)
{
    if (facility && facility->level < message.severity)
        return false;
    if (syslog_msg_rate_limit(&message, file, line) != 1 || !facility)
        return false;
    fill_params(*facility);
    return true;
}

void cli_raise_out_of_memory(const msg_error_t& error, const char* file, int line)
{
    cli_syslog_raise(hulvet_sys_facility, *error.syslog, file, line, file, line);
}
