#include "cli_tirel/session/shell_syslog.h"

#include <algorithm>

#include <unistd.h>

namespace {

constexpr uint8_t default_level = LOG_NOTICE;

CLI_DEFINE_SYSLOG(QELD_SYSLOG_CONFIG_I, LOG_NOTICE, "Configured from vty by %s on %s");
CLI_DEFINE_SYSLOG(QELD_SYSLOG_EOL_ERR, LOG_ERR,
                  "EOL function %s from library %s exited due to Signal %d");
CLI_DEFINE_SYSLOG(QELD_SYSLOG_PARSE_TREE_UPDATE, LOG_DEBUG, "Parse tree %s");
CLI_DEFINE_SYSLOG(QELD_SYSLOG_PARSE_TREE_ERR, LOG_ERR,
                  "Error while updating parse or command tree : %s");

// By code. Each format uses a leading part of (text, text, number).
constexpr const syslog_msg_t* messages[] = {
    &syslog_msg_QELD_SYSLOG_CONFIG_I,
    &syslog_msg_QELD_SYSLOG_EOL_ERR,
    &syslog_msg_QELD_SYSLOG_PARSE_TREE_UPDATE,
    &syslog_msg_QELD_SYSLOG_PARSE_TREE_ERR,
};

} // namespace

syslog_facility_t syslog_fac_LOG_QELD{"qeld", LOG_LOCAL7, default_level};

void tirel_set_syslog_level(int level)
{
    syslog_fac_LOG_QELD.level = level < 0 ? default_level : std::min(level, LOG_DEBUG);
}

int tirel_generate_syslog(int code, const char* first, const char* second, int number)
{
    if (code < 0 || code >= std::ssize(messages))
        return 0;
    const syslog_msg_t& message = *messages[code];
    if (syslog_fac_LOG_QELD.level < message.severity)
        return 0;

    // These say who changed the switch, so they bypass the rate limiter.
    const syslog_vmsg_params_t from{"qel", syslog_fac_LOG_QELD.number, getpid()};
    quon_orva_syslog(&from, message.severity, message.format,
                     cli_syslog_upcase_name(syslog_fac_LOG_QELD.name), int{message.severity},
                     first ? first : "", second ? second : "", number);
    return 0;
}
