// Questions on the user's terminal.
#pragma once

#include <cstddef>

struct param_info_cpp_;

enum class input_kind_t { text = 0, yes_no = 2 };

struct user_input_request_t {
    const char* prompt = "";
    const char* default_answer = "";
    size_t limit = 0; // characters of the answer that are kept
    input_kind_t kind = input_kind_t::text;
    const param_info_cpp_* session = nullptr; // in script mode the default is taken unasked
};

// Asks, and stores the answer in `answer`, which holds `limit` characters and the terminator. An
// empty line gives the default. Returns 0, or -1 with an empty answer when the input ends or the
// user interrupts.
int qel_util_user_input_get(const user_input_request_t& request, char* answer);

// The session number of a terminal: 0 for the console or none, N + 1 for pseudo-terminal N.
int qel_util_vty_session_id_get(const char* vty_name);
