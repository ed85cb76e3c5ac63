#include "cli_private/common/result_names.h"

#include <cstdio>

#define NAMED(code)                                                                                \
    case code:                                                                                     \
        return #code

const char* clic_error_code_str(int code)
{
    switch (code) {
        NAMED(CLI_OK);
        NAMED(CLI_EXIT_COMPONENT);
        NAMED(CLI_OK_DONT_RECORD);
        NAMED(CLI_EXP_INCOMPLETE);
        NAMED(CLI_RELOAD_PARSETREE);
        NAMED(CLI_FILE_IS_DIR);
        NAMED(CLI_FILTER_COMMAND);
        NAMED(CLI_MULTI_COMMAND);
        NAMED(CLI_OK_COMMAND_CONTINUE);
        NAMED(CLI_OK_UNBOUND_COMPONENT);
        NAMED(CLI_ERROR_NO_MEMORY);
        NAMED(CLI_ERROR_INVALID_COMPONENT_NAME);
        NAMED(CLI_ERROR_INVALID_CMD_TYPE);
        NAMED(CLI_ERROR_COULDNT_SPAWN_COMPONENT);
        NAMED(CLI_ERROR_CLI_SERVER_COMMUNICATION);
        NAMED(CLI_ERROR_INVALID_ARG);
        NAMED(CLI_ERROR_COMMAND_NAME_NOT_FOUND);
        NAMED(CLI_ERROR_NO_RETURN_FIELD);
        NAMED(CLI_ERROR_MSG_QUE);
        NAMED(CLI_ERROR_CANT_OPEN_MSG_QUE);
        NAMED(CLI_ERROR_MODE_ERROR);
        NAMED(CLI_ERROR_MODE_NO_EXIST);
        NAMED(CLI_ERROR_MSG_FIELD);
        NAMED(CLI_ERROR_CANT_OPEN_FILTER);
        NAMED(CLI_ERROR_TOK_AMBIGUOUS);
        NAMED(CLI_ERROR_TOK_NO_MATCH);
        NAMED(CLI_ERROR_TOK_OUT_OF_RANGE);
        NAMED(CLI_ERROR_DEAD_COMPONENT);
        NAMED(CLI_ERROR_INCOMPLETE_COMMAND);
        NAMED(CLI_ERROR_INVALID_COMMAND);
        NAMED(CLI_ERROR_EXP_ERROR);
        NAMED(CLI_ERROR_AMBIGUOUS_COMMAND);
        NAMED(CLI_ERROR);
    default:
        static char unknown[40];
        std::snprintf(unknown, sizeof unknown, "UNKNOWN ERROR (%d)", code);
        return unknown;
    }
}
