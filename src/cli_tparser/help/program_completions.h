// Candidates for programs: in a caller's buffer, or as the list of a readline-style completer.
#pragma once

#include "platform/values/string.h"

class mode_c;
class parse_context_c;

/// The one kind of search: the words that may follow a command text.
constexpr int CLI_SEARCH_NEXT_TOKEN = 1;

struct cli_search_info_ {
    int type;
    int reserved_1;
    const char* command;
    const char* mode;
    int reserved_2;
    char* results; ///< `max_entries` texts of `entry_size` bytes each
    int entry_size;
    int max_entries;
    int count;  ///< the candidates found so far, also those that did not fit
    int append; ///< non-zero: go on behind those
};

extern "C" {
void cli_init_search_info(cli_search_info_* search);
/// 0, or -1 after a message for a request without buffer, command or valid mode.
int cli_search_command_list(cli_search_info_* search);
int cli_search_next_token(cli_search_info_* search, mode_c* mode, parse_context_c* context);
}

class rl_array_c : public string_array_c {
public:
    void sort();
    /// Copies of the texts and a null pointer. The caller frees each, and the array, with
    /// malloc_c::free. Null when memory ran out.
    char** get_lines() const;
    /// Sorts, and puts in front what the completer is to substitute for the last word of `line`:
    /// the beginning that the matches have in common.
    void make_readline_lcd(const char* line);
};
