#include "platform/editor/character_steps.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/read_restart.h"
#include "platform/editor/terminal_text.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// In vi's command mode, the keys that move or delete by a character. Each is handed to libtecla,
// once for each column of the characters it goes over, as a key of its own bound to the action:
// a byte that a terminal which makes signals of keys never sends as a key. There are three such
// bytes, as Control-Z reaches the editor as a key: X goes back over the columns, then deletes them
// as x does.
struct vi_step_t {
    std::array<const char*, 3> keys; ///< as command mode looks them up, with Meta
    const char* action;              ///< libtecla's
    const char* step_key;            ///< bound to the action, as command mode looks it up
    char step_byte;                  ///< the byte handed for it: Control and the same letter
    bool before;                     ///< it goes over the character before the cursor
    std::array<size_t, 2> handed;    ///< the steps whose bytes are handed for it, in order
};
constexpr size_t no_step = ~size_t{0};
constexpr vi_step_t vi_steps[] = {
    {{"M-h", "M-^H", "M-^?"}, "cursor-left", "M-^Q", '\x11', true, {0, no_step}},
    {{"M-l", nullptr, nullptr}, "cursor-right", "M-^S", '\x13', false, {1, no_step}},
    {{"M-x", nullptr, nullptr}, "forward-delete-char", "M-^C", '\x03', false, {2, no_step}},
    {{"M-X", nullptr, nullptr}, "backward-delete-char", nullptr, '\0', true, {0, 2}},
};

/// The name under which the shell registers the step's own action.
std::string shell_action_name(const vi_step_t& step)
{
    std::string name = "shell-vi-";
    name.append(step.action);
    return name;
}

char vi_step_key(const vi_step_t& step)
{
    return step.step_byte;
}

/// vi's i: on the last column of a character two columns wide, the cursor stands on that
/// character, and the text goes in front of it. libtecla's own insert would put it where the
/// cursor is; appending after the column before the character is the same without that fault.
GlAfterAction insert_in_front(GetLine*, void*, int, size_t cursor, const char* line)
{
    const std::string_view held(line);
    size_t at = cursor;
    if (at > 0 && at < held.size() &&
        static_cast<unsigned char>(held[at]) == terminal_text_c::filler)
        --at;
    terminal_text().hand_keys(
        at == 0 ? std::string("I") : std::string(cursor - at + 1, vi_step_key(vi_steps[0])) + "a");
    return GLA_CONTINUE;
}

GlAfterAction take_vi_step(GetLine*, void* data, int count, size_t cursor, const char* line)
{
    const auto& step = *static_cast<const vi_step_t*>(data);
    const std::string_view held(line);
    const auto filler_at = [&](size_t place) {
        return place < held.size() &&
               static_cast<unsigned char>(held[place]) == terminal_text_c::filler;
    };
    std::string keys;
    // On the second column of a character two columns wide, as after Esc or $, the cursor is
    // on that character: it goes back to its first.
    auto at = static_cast<ptrdiff_t>(cursor);
    if (at > 0 && filler_at(cursor)) {
        keys += vi_step_key(vi_steps[0]);
        --at;
    }
    size_t columns = 0;
    for (int taken = 0; taken < std::max(count, 1); ++taken) {
        const auto place = static_cast<size_t>(at);
        const size_t width = step.before ? (place >= 2 && filler_at(place - 1) ? 2 : place >= 1)
                                         : (place < held.size() ? 1 + filler_at(place + 1) : 0);
        if (width == 0)
            break;
        columns += width;
        at += step.before ? -static_cast<ptrdiff_t>(width) : static_cast<ptrdiff_t>(width);
    }
    // One action over all the columns, with them as its count: a deletion is then one change,
    // which u takes back whole, and what it cuts is what p puts back.
    for (const size_t handed : step.handed) {
        if (handed == no_step || columns == 0)
            break;
        if (columns > 1)
            keys += std::to_string(columns);
        keys += vi_step_key(vi_steps[handed]);
    }
    terminal_text().hand_keys(keys);
    return GLA_CONTINUE;
}

/// The action of the key by which the shell sees the cursor (see terminal_text.h), in vi's
/// command mode or another.
GlAfterAction observe_cursor(GetLine* observed, int count, size_t cursor, const char* line,
                             bool vi_command)
{
    terminal_text().observe(line, cursor, count, vi_command);
    if (auto restart = terminal_text().take_restart()) {
        auto& state = state_of(observed);
        state.replacement = std::move(restart->line);
        state.replacement_cursor = restart->cursor;
        // libtecla leaves the line on the screen and goes to the row below it, a column for
        // each byte of the prompt and the line.
        const size_t columns = state.editor_prompt.size() + std::string_view(line).size();
        const int width = gl_terminal_size(observed, 80, 24).ncolumn;
        state.rows_to_clear = width > 0 ? columns / static_cast<size_t>(width) + 1 : 0;
        ask_read_restart();
    }
    return GLA_CONTINUE;
}

} // namespace

bool register_character_steps(GetLine* editor)
{
    // The keys that step over a character two columns wide learn here where the cursor is, and
    // so does a character that found no byte of libtecla's: the line is read again with it. The
    // key is Control-\, which a terminal that makes signals of keys never sends as a key: one
    // byte, so that no part of it can be read alone when a signal ends a read.
    const bool observing =
        gl_register_action(
            editor, nullptr,
            [](GetLine* observed, void*, int count, size_t cursor, const char* line) {
                return observe_cursor(observed, count, cursor, line, false);
            },
            "shell-observe-cursor", nullptr) == 0 &&
        gl_register_action(
            editor, nullptr,
            [](GetLine* observed, void*, int count, size_t cursor, const char* line) {
                return observe_cursor(observed, count, cursor, line, true);
            },
            "shell-observe-cursor-vi", nullptr) == 0 &&
        gl_bind_keyseq(editor, GL_USER_KEY, observing_keys, "shell-observe-cursor") == 0 &&
        // vi's command mode looks a key up as if Meta were held.
        gl_bind_keyseq(editor, GL_USER_KEY, "M-\x1c", "shell-observe-cursor-vi") == 0;
    for (const vi_step_t& step : vi_steps) {
        const std::string name = shell_action_name(step);
        gl_register_action(editor, const_cast<vi_step_t*>(&step), take_vi_step, name.c_str(),
                           nullptr);
        if (step.step_key)
            gl_bind_keyseq(editor, GL_USER_KEY, step.step_key, step.action);
    }
    gl_register_action(editor, nullptr, insert_in_front, "shell-vi-insert", nullptr);
    return observing;
}

void bind_vi_character_steps(GetLine* editor, bool vi)
{
    terminal_text().set_cursor_left_key(vi ? vi_step_key(vi_steps[0]) : '\0');
    // Those keys mean other things in emacs mode. Unbinding a key drops the mode's own binding
    // of it too, so the mode's bindings are laid down after.
    gl_bind_keyseq(editor, GL_USER_KEY, "M-i", vi ? "shell-vi-insert" : nullptr);
    for (const vi_step_t& step : vi_steps) {
        const std::string name = shell_action_name(step);
        for (const char* key : step.keys)
            if (key)
                gl_bind_keyseq(editor, GL_USER_KEY, key, vi ? name.c_str() : nullptr);
    }
}
