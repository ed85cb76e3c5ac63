// The client's messages in the syslog catalogue.
#pragma once

#include "platform/log/syslog.h"

CLI_DEFINE_ERROR(CLEAR_COMMAND, "CLIC", LOG_INFO, "'%s' called by %s from %s");
CLI_DEFINE_ERROR(CLIC_BAD_DEFAULT_CHOICE, "CLIC", LOG_ERR, "Invalid default choice %s");
CLI_DEFINE_ERROR(CLIC_FAILED_EXEC, "CLIC", LOG_ERR, "Can not exec command <%s> return code <%d>");
CLI_DEFINE_ERROR(CLIC_FAILED_FORK, "CLIC", LOG_ERR, "Cannot fork");
CLI_DEFINE_ERROR(CLIC_IDLED_OUT, "CLIC", LOG_NOTICE, "Session for %s at %s idled out");
CLI_DEFINE_ERROR(CLIC_MK_FIFO, "CLIC", LOG_ERR, "Error mkfifo, %d");
