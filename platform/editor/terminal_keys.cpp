#include "platform/editor/terminal_keys.h"

namespace {

struct terminal_key_t {
    const char* sequence; ///< in libtecla's notation
    const char* action;
};

// libtecla's archive is built without the terminal database: it knows the cursor keys alone.
constexpr terminal_key_t terminal_keys[] = {
    {"^[[H", "beginning-of-line"},     // Home: xterm
    {"^[OH", "beginning-of-line"},     //       xterm, application mode
    {"^[[1~", "beginning-of-line"},    //       screen, tmux, Linux console, VT220
    {"^[[7~", "beginning-of-line"},    //       rxvt
    {"^[[F", "end-of-line"},           // End
    {"^[OF", "end-of-line"},           //
    {"^[[4~", "end-of-line"},          //
    {"^[[8~", "end-of-line"},          //
    {"^[[2~", "insert-mode"},          // Insert: between inserting and overwriting
    {"^[[3~", "forward-delete-char"},  // Delete
    {"^[[5~", "beginning-of-history"}, // Page Up
    {"^[[6~", "end-of-history"},       // Page Down
};

} // namespace

void bind_terminal_keys(GetLine* editor)
{
    for (const auto& key : terminal_keys)
        gl_bind_keyseq(editor, GL_USER_KEY, key.sequence, key.action);
}
