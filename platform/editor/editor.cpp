/*
 * Creates libtecla editors and reads lines through them, with what the shell keeps beside each one
 * held in `state_of`. A read first asks the paste reader for a line; failing that, `prepare_line`
 * translates the prompt and the start of the line, `gl_get_line` edits them, and the result is
 * translated back. Key actions and callbacks steer a running read through the shared state: a
 * `replacement` makes it start over with that text, and `line_dropped` makes it return an empty
 * line.
 */
#include "platform/editor/editor.h"

#include "platform/editor/character_classes.h"
#include "platform/editor/character_steps.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/history_loading.h"
#include "platform/editor/paste_reader.h"
#include "platform/editor/read_restart.h"
#include "platform/editor/terminal_keys.h"
#include "platform/editor/terminal_text.h"

#include <map>
#include <string>
#include <utility>

#include <unistd.h>

GetLine* gl_in_lib = nullptr;

namespace {

constexpr size_t recall_buffer_bytes = 64 * 1024;

} // namespace

editor_state_t& state_of(GetLine* editor)
{
    // A map keeps its elements in place when others are added, so a reference from here stays good
    // while another editor gets its state.
    static std::map<GetLine*, editor_state_t> states;
    return states[editor];
}

int selected_group(GetLine* editor)
{
    GlHistoryState state;
    gl_state_of_history(editor, &state);
    return static_cast<int>(state.group);
}

void gl_prompt_normal(GetLine* editor)
{
    if (editor)
        gl_prompt_style(editor, GL_LITERAL_PROMPT);
}

GetLine* gl_create(size_t max_line_length)
{
    GetLine* editor = new_GetLine(max_line_length, recall_buffer_bytes);
    if (!editor)
        return nullptr;
    // `gl_destroy` empties the map's entry but leaves it there, and a new editor may get the
    // address of a deleted one.
    state_of(editor) = {};
    paste_reader().set_longest_line(max_line_length);
    terminal_text().set_key_return([](size_t count) {
        // What the bytes are does not matter, as long as the terminal's settings leave them be.
        return paste_reader().give_back(std::string(count, 'x'));
    });
    gl_configure_getline(editor, "nobeep", nullptr, nullptr);
    // `prepare_line` gives libtecla its lines and records them in `state.loaded`; a line libtecla
    // added by itself would be missing from that record.
    gl_automatic_history(editor, 0);
    gl_trap_signal(editor, restart_signal, GLS_DONT_FORWARD, GLS_ABORT, 0);
    if (paste_reader().wake_fd() >= 0)
        gl_watch_fd(
            editor, paste_reader().wake_fd(), GLFD_READ,
            [](GetLine*, void*, int, GlFdEvent) {
                paste_reader().take_terminal_back(false);
                paste_reader().raise_deferred();
                return GLFD_CONTINUE;
            },
            nullptr);
    if (register_character_steps(editor))
        terminal_text().set_observing_keys(observing_keys);
    bind_terminal_keys(editor);
    // These would let whoever may type a command list or read the host's files.
    for (const char* key : {"^X*", "^X^F", "^X^R", "^Xg", "^XG", "M-*", "M-^G", "M-^I", "M-^F"})
        gl_bind_keyseq(editor, GL_USER_KEY, key, "ring-bell");
    return editor;
}

void gl_destroy(GetLine* editor)
{
    if (!editor)
        return;
    paste_reader().speak();
    state_of(editor) = {};
    del_GetLine(editor);
}

const char* gl_read_line(GetLine* editor, const char* prompt)
{
    if (!editor)
        return nullptr;
    auto& state = state_of(editor);
    state.prompt = prompt;
    state.line_dropped = false;
    state.history.start_line();

    std::string pasted;
    if (!paste_reader().keys_wait(editor))
        paste_reader().quiet(editor);
    else if (paste_reader().take_line(editor, state.prompt, pasted)) {
        state.buffer = pasted;
        gl_add_history_line(editor, state.buffer.c_str());
        return state.buffer.c_str();
    }
    // Text that came without making a whole line becomes the start of the line to edit.
    if (!pasted.empty())
        state.replacement = pasted;

    const char* line = nullptr;
    // Null with a replacement set means that the read was ended to start over; null without one
    // means that reading stopped.
    do {
        const std::string start = state.replacement.value_or("");
        const auto cursor = std::exchange(state.replacement_cursor, std::nullopt);
        state.replacement.reset();
        // With an 80-column terminal, a prompt of 2 bytes and a line of 100 give 102 / 80 + 1 = 2
        // rows: the cursor goes up two, to the first column, and all below is erased. The exchange
        // leaves 0, so a later read erases nothing.
        if (const size_t rows = std::exchange(state.rows_to_clear, 0)) {
            const std::string up = "\033[" + std::to_string(rows) + "A\r\033[J";
            static_cast<void>(write(STDOUT_FILENO, up.data(), up.size()));
        }
        const editor_line_t begun = prepare_line(editor, state, start, cursor);
        state.editor_prompt = begun.prompt;
        paste_reader().note_reading_settings();
        {
            // The block ends both guards before the code below runs, so the thread's own character
            // table is back by then.
            const editor_classes_c as_text;
            const restartable_read_c restartable;
            line = gl_get_line(editor, begun.prompt.c_str(), begun.start.c_str(), begun.cursor);
        }
        paste_reader().take_terminal_back(true);
    } while (!line && state.replacement);
    state.replacement.reset();
    if (!line)
        return nullptr;

    const std::string typed = terminal_text().from_editor(line);
    // "ls\n" gives a count of 2 and so "ls"; without a line end the count is npos, which takes the
    // whole text.
    state.buffer.assign(typed, 0, state.line_dropped ? 0 : typed.find_first_of("\r\n"));
    gl_add_history_line(editor, state.buffer.c_str());
    paste_reader().quiet_while_keys_wait(editor);
    return state.buffer.c_str();
}

void gl_change_prompt(GetLine* editor, const char* prompt)
{
    if (!editor)
        return;
    auto& state = state_of(editor);
    state.prompt = prompt;
    state.editor_prompt = prompt_for_editor(prompt);
    gl_replace_prompt(editor, state.editor_prompt.c_str());
}

void gl_edit_mode_vi(GetLine* editor, bool vi)
{
    if (!editor)
        return;
    // This comes before the mode is set, as that lays down the mode's bindings, which unbinding
    // keys here drops.
    bind_vi_character_steps(editor, vi);
    gl_configure_getline(editor, vi ? "edit-mode vi" : "edit-mode emacs", nullptr, nullptr);
}
