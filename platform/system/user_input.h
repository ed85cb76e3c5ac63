// Questions on the user's terminal.
#pragma once

#include <cstddef>

struct param_info_cpp_;

struct user_input_request_t {
    const char* prompt = "";
    const char* default_answer = "";
    const char* script_answer = nullptr;      // taken unasked in script mode; null: the default
    size_t limit = 0;                         // characters of the answer that are kept
    const param_info_cpp_* session = nullptr; // says whether it is in script mode
};

// The user's terminal on which questions are asked in place of the session's; from malloc, or null.
extern char* g_cli_ask_on_term;

// While on, questions are answered as in script mode.
void cli_dont_ask_set(int on);

// Asks, and stores the answer in `answer`, which holds `limit` characters and the terminator. An
// empty line gives the default. Returns 0, or -1 with an empty answer when the input ends or the
// user interrupts.
int qel_util_user_input_get(const user_input_request_t& request, char* answer);

// The session number of a terminal: 0 for the console or none, N + 1 for pseudo-terminal N.
int qel_util_vty_session_id_get(const char* vty_name);
