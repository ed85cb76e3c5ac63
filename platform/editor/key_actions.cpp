#include "platform/editor/character_classes.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/paste_reader.h"
#include "platform/editor/read_restart.h"
#include "platform/editor/terminal_text.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

/// Lets a newline start a new line while the editor holds the terminal in raw mode.
class output_processing_c {
public:
    output_processing_c() : m_active(tcgetattr(STDOUT_FILENO, &m_saved) == 0)
    {
        termios cooked = m_saved;
        cooked.c_oflag |= OPOST;
        if (m_active)
            tcsetattr(STDOUT_FILENO, TCSADRAIN, &cooked);
    }
    ~output_processing_c()
    {
        std::fflush(stdout);
        if (m_active)
            tcsetattr(STDOUT_FILENO, TCSADRAIN, &m_saved);
    }
    output_processing_c(const output_processing_c&) = delete;
    output_processing_c& operator=(const output_processing_c&) = delete;

private:
    termios m_saved{};
    bool m_active;
};

GlAfterAction run_key_action(GetLine* editor, void* data, int, size_t cursor, const char* line)
{
    paste_reader().take_terminal_back(false);
    auto& state = state_of(editor);
    const std::string typed = terminal_text().from_editor(line);
    const size_t at = terminal_text().from_editor(std::string_view(line, cursor)).size();
    state.buffer = typed;
    const output_processing_c output;
    const shell_classes_c classes;
    const auto result = (*static_cast<gl_key_action_t*>(data))(typed.c_str(), at);
    if (result == gl_key_result_t::drop_line) {
        state.line_dropped = true;
        return GLA_RETURN;
    }
    if (result == gl_key_result_t::redraw && !state.replacement) {
        // Put the cursor where libtecla believes it to be; it then redraws the rest by itself.
        std::printf("%s%.*s", state.prompt.c_str(), static_cast<int>(at), typed.c_str());
        if (at < typed.size())
            gl_replace_prompt(editor, state.editor_prompt.c_str());
    }
    return GLA_CONTINUE;
}

} // namespace

const char* gl_get_buffer(GetLine* editor)
{
    return editor ? state_of(editor).buffer.c_str() : "";
}

int gl_replace_line(GetLine* editor, const char* line)
{
    if (!editor || !line)
        return 0;
    state_of(editor).replacement = line;
    state_of(editor).replacement_cursor.reset();
    ask_read_restart();
    return 0;
}

bool gl_bind_key(GetLine* editor, const char* key, gl_key_action_t action)
{
    if (!editor)
        return false;
    auto& actions = state_of(editor).actions;
    actions.push_back(std::move(action));
    const std::string name = "shell-action-" + std::to_string(actions.size());
    // Only the user's bindings outlive a change between vi and emacs mode.
    if (gl_register_action(editor, &actions.back(), run_key_action, name.c_str(), nullptr) != 0 ||
        gl_bind_keyseq(editor, GL_USER_KEY, key, name.c_str()) != 0)
        return false;
    // vi's command mode, and emacs mode after Esc, look a key up as if Meta were held: a Control
    // key means the same there.
    const std::string_view bound(key);
    return !bound.starts_with('^') ||
           gl_bind_keyseq(editor, GL_USER_KEY, ("M-" + std::string(bound)).c_str(), name.c_str()) ==
               0;
}
