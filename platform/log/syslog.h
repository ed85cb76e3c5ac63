#pragma once

// The switch's syslog, a file under the root, and the catalogue form of its messages:
//
//     CLI_DEFINE_ERROR(CLIC_MK_FIFO, "CLIC", LOG_ERR, "Error mkfifo, %d");
//     CLI_SYSLOG(msg_error_CLIC_MK_FIFO, errno);

#include "platform/log/debug.h"

#include <cstdint>

#include <syslog.h>

constexpr char CLI_SYSLOG_PATH[] = "/var/log/messages";
/// In a descriptor's flags: a stack trace follows the message.
constexpr uint8_t SYSLOG_FLAG_TRACEBACK = 0x1;

struct syslog_msg_t {
    const char* name;
    const char* format; ///< takes the facility and the severity ahead of the message's arguments
    uint8_t severity;
    uint8_t flags;
};

struct msg_error_t {
    const char* component;
    const char* name;
    const char* format; ///< the plain text
    uint8_t severity;
    const syslog_msg_t* syslog;
};

/// Messages with a severity above `level` are not emitted.
struct syslog_facility_t {
    const char* name;
    int number;
    uint8_t level;
};

/// Who a message is from; cleared and filled for each message.
struct syslog_vmsg_params_t {
    char preamble[41];
    int facility;
    int pid;
};

extern "C" {
/// This process's facility; while null, no catalogue message is emitted.
extern syslog_facility_t* hulvet_sys_facility;
extern const char* syslog_preamble;
extern thread_local syslog_vmsg_params_t syslog_vmsg_params;
}

#define CLI_DEFINE_SYSLOG(NAME, severity, text)                                                    \
    inline constexpr syslog_msg_t syslog_msg_##NAME                                                \
    {                                                                                              \
#NAME, "<<%%%s-%d-" #NAME ">> " text, severity, 0                                          \
    }
#define CLI_DEFINE_ERROR(NAME, component, severity, text)                                          \
    CLI_DEFINE_SYSLOG(NAME, severity, text);                                                       \
    inline constexpr msg_error_t msg_error_##NAME                                                  \
    {                                                                                              \
        component, #NAME, text, severity, &syslog_msg_##NAME                                       \
    }

CLI_DEFINE_ERROR(CLI_WARN_OUT_OF_MEMORY, "CLI", LOG_WARNING, "Out of memory at %s:%d");
CLI_DEFINE_ERROR(CLI_ERROR_OUT_OF_MEMORY, "CLI", LOG_ERR, "Out of memory at %s:%d");

/// 1 while the place that raises the message stays within 10 messages in 10 seconds.
int syslog_msg_rate_limit(const syslog_msg_t* message, const char* file, int line);
void quon_orva_syslog(const syslog_vmsg_params_t* params, int severity, const char* format, ...);
void syslog_traceback(const syslog_vmsg_params_t* params, const char* facility, int severity,
                      const char* name);
/// A message outside the catalogue; it too obeys the facility's level.
void cli_syslog(int severity, const char* format, ...) CLI_PRINTF(2, 3);

/// At most 99 characters of `name` in capitals, valid until this thread's next call.
const char* cli_syslog_upcase_name(const char* name);

/// Applies the level and the rate limit; when the message may go, fills `syslog_vmsg_params`.
bool cli_syslog_admit(const syslog_facility_t* facility, const syslog_msg_t& message,
                      const char* file, int line);

template <typename... Arguments>
void cli_syslog_raise(const syslog_facility_t* facility, const syslog_msg_t& message,
                      const char* file, int line, Arguments... arguments)
{
    if (!cli_syslog_admit(facility, message, file, line))
        return;
    const char* name = cli_syslog_upcase_name(facility->name);
    quon_orva_syslog(&syslog_vmsg_params, message.severity, message.format, name,
                     int{message.severity}, arguments...);
    if (message.flags & SYSLOG_FLAG_TRACEBACK)
        syslog_traceback(&syslog_vmsg_params, name, message.severity, message.name);
}

/// Raises an error descriptor under this process's facility.
#define CLI_SYSLOG(error, ...)                                                                     \
    cli_syslog_raise(hulvet_sys_facility, *(error).syslog, __FILE_NAME__,                          \
                     __LINE__ __VA_OPT__(, ) __VA_ARGS__)

void cli_raise_out_of_memory(const msg_error_t& error, const char* file, int line);
#define CLI_WARN_NO_MEMORY()                                                                       \
    cli_raise_out_of_memory(msg_error_CLI_WARN_OUT_OF_MEMORY, __FILE_NAME__, __LINE__)
#define CLI_ERROR_NO_MEMORY_LEFT()                                                                 \
    cli_raise_out_of_memory(msg_error_CLI_ERROR_OUT_OF_MEMORY, __FILE_NAME__, __LINE__)
