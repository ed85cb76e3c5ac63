#include "cli_private/grammar/parse_state.h"

#include "platform/values/text.h"

parse_state_c* parse_state_c::get_ginstance()
{
    static parse_state_c instance;
    return &instance;
}

void parse_state_c::init()
{
    error = status = mode_changed = error_position = 0;
    mode[0] = '\0';
    mode_level = 1;
}

void parse_state_c::set_error_pos(const char* line, const char* word)
{
    const char* found = line && word ? std::strstr(line, word) : nullptr;
    error_position = found ? static_cast<std::int32_t>(found - line) : 0;
    set_text_field(error_word, found ? word : "");
}

void parse_state_c::set_mode(const char* name)
{
    if (!name)
        return;
    mode_changed = std::strncmp(mode, name, sizeof mode - 1) != 0;
    set_text_field(mode, name);
}

void print_parse_state(void*, const parse_state_c* state)
{
    std::printf("status  : %d\nerror   : %d\nmode    : %s\n", state->status, state->error,
                state->mode);
    if (state->error != 0 && state->error_position != 0)
        std::printf("error at: %s\n", state->error_word);
}
