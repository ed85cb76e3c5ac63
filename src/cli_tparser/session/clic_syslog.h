// The client's messages in the syslog catalogue.
#pragma once

#include "platform/log/syslog.h"

CLI_DEFINE_ERROR(CLEAR_COMMAND, "CLIC", LOG_INFO, "'%s' called by %s from %s");
CLI_DEFINE_ERROR(CLIC_BAD_DEFAULT_CHOICE, "CLIC", LOG_ERR, "Invalid default choice %s");
CLI_DEFINE_ERROR(CLIC_COMMIT, "CLIC", LOG_NOTICE, "Commit of candidate-config");
CLI_DEFINE_ERROR(CLIC_FAILED_COMMIT, "CLIC", LOG_ERR, "Failed to commit candidate-config");
CLI_DEFINE_ERROR(CLIC_FILE_REPLACE, "CLIC", LOG_NOTICE,
                 "Command file replace %s, issued by %s to replace %s");
CLI_DEFINE_ERROR(CLIC_SESSION_TERMINATED, "CLIC", LOG_NOTICE,
                 "Configuration session terminated by %s from %s");
CLI_DEFINE_ERROR(CLIC_FAILED_EXEC, "CLIC", LOG_ERR, "Can not exec command <%s> return code <%d>");
CLI_DEFINE_ERROR(CLIC_FAILED_FORK, "CLIC", LOG_ERR, "Cannot fork");
CLI_DEFINE_ERROR(CLIC_FILE_MONITOR, "CLIC", LOG_ERR,
                 "Process for %s ended abnormally, state is %d");
CLI_DEFINE_ERROR(CLIC_IDLED_OUT, "CLIC", LOG_NOTICE, "Session for %s at %s idled out");
CLI_DEFINE_ERROR(CLIC_MISSING_COLON, "CLIC", LOG_ERR, "Missing ':' in cmd_data");
CLI_DEFINE_ERROR(CLIC_MK_FIFO, "CLIC", LOG_ERR, "Error mkfifo, %d");
CLI_DEFINE_ERROR(CLIC_NO_CMD_DATA, "CLIC", LOG_ERR, "Missing cmd_data");
CLI_DEFINE_ERROR(CLIC_NO_COMMAND_LINE, "CLIC", LOG_ERR, "Couldn't get command line");
