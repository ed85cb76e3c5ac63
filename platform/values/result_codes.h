#pragma once

/// The result of parsing, sending, running or recording a command, shared with the components:
/// negative for a failure, 0 for success, positive for a success with a special meaning.
enum cli_result_t : int {
    CLI_OK = 0,
    CLI_EXIT_COMPONENT = 2,
    CLI_OK_DONT_RECORD = 3,
    CLI_EXP_INCOMPLETE = 4,
    CLI_RELOAD_PARSETREE = 5,
    CLI_FILE_IS_DIR = 6,
    CLI_FILTER_COMMAND = 7,
    CLI_MULTI_COMMAND = 8,
    CLI_OK_COMMAND_CONTINUE = 9,
    CLI_OK_UNBOUND_COMPONENT = 10,
    CLI_SEMICOLON_COMMAND = 11, ///< the command ended at ";" and another follows
    CLI_OK_SOME_FAILED = 109,   ///< some members of a range failed

    CLI_BATCH_ACKNOWLEDGED = CLI_EXIT_COMPONENT, ///< a batch's send: the reply is in raw form
    CLI_ABORTED = CLI_RELOAD_PARSETREE,          ///< a handler's result: go no further

    CLI_ERROR_NO_MEMORY = -1,
    CLI_ERROR_INVALID_COMPONENT_NAME = -2,
    CLI_ERROR_INVALID_CMD_TYPE = -3,
    CLI_ERROR_COULDNT_SPAWN_COMPONENT = -4,
    CLI_ERROR_CLI_SERVER_COMMUNICATION = -5,
    CLI_ERROR_INVALID_ARG = -6,
    CLI_ERROR_COMMAND_NAME_NOT_FOUND = -7,
    CLI_ERROR_NO_RETURN_FIELD = -8,
    CLI_ERROR_MSG_QUE = -9,
    CLI_ERROR_CANT_OPEN_MSG_QUE = -10,
    CLI_ERROR_MODE_ERROR = -11,
    CLI_ERROR_MODE_NO_EXIST = -12,
    CLI_ERROR_MSG_FIELD = -13,
    CLI_ERROR_CANT_OPEN_FILTER = -14,
    CLI_ERROR_TOK_AMBIGUOUS = -15,
    CLI_ERROR_TOK_NO_MATCH = -16,
    CLI_ERROR_TOK_OUT_OF_RANGE = -17,
    CLI_ERROR_DEAD_COMPONENT = -18,
    CLI_ERROR_INCOMPLETE_COMMAND = -19,
    CLI_ERROR_INVALID_COMMAND = -20,
    CLI_ERROR_EXP_ERROR = -21,
    CLI_ERROR_LINE_TOO_LONG = -22,
    CLI_ERROR_INVALID_SOURCE = -24,
    CLI_ERROR_TIMEOUT = -26, ///< a component did not become ready, or did not answer
    CLI_ERROR_INTERRUPTED = -27,
    CLI_ERROR_AMBIGUOUS_COMMAND = -28,
    CLI_ERROR_BACK_TO_CONFIG = -29, ///< from a component: return to "/exec/configure" silently
    CLI_ERROR_PERMISSION = -30,     ///< refused by role or by the configuration lock
    CLI_ERROR_POLICY_BLOCKED = -31,
    CLI_ERROR_BAD_BATCH_ACK = -33,
    CLI_ERROR_PARTIAL_BATCH = -34,
    CLI_ERROR_PARSE_ABORTED = -35,
    CLI_ERROR_INTERCEPTED = -37,
    CLI_ERROR_CAPTURE = -38,
    CLI_ERROR = -500,       ///< already reported to the user
    CLI_END_SESSION = -999, ///< the line asked the session to end
};
