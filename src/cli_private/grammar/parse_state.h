// The outcome of the last command, as the shell is told it. There is one record in a process.
#pragma once

#include <cstdint>

/// Names the instance of a submode, for a shell that keeps track of them.
using submode_context_t = std::uint32_t;

class parse_state_c {
public:
    static parse_state_c* get_ginstance();
    parse_state_c* get_state() { return this; }

    /// Readies the record for a command. The error word stays.
    void init();

    void set_status(int value) { status = value; }
    void set_error(int value) { error = value; }
    void set_mode_level(int value) { mode_level = value; }
    void set_submode_context(submode_context_t value) { submode_context = value; }

    /// Records `word` and the offset of its first occurrence in `line`; clears both without one.
    void set_error_pos(const char* line, const char* word);
    /// Records the mode (null is ignored) and whether it is another than before.
    void set_mode(const char* name);

    std::int32_t error = 0;
    std::int32_t mode_changed = 0;
    char mode[128] = {};
    std::int32_t error_position = 0;
    char error_word[256] = {};
    std::int32_t status = 0;
    std::int32_t mode_level = 0;
    submode_context_t submode_context = 0;
};

/// Prints the record to standard output. The first argument is not used.
void print_parse_state(void*, const parse_state_c* state);
