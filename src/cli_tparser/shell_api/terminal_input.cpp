// What a shell with a line editor does around its reading.
#include "cli_private/dispatch/history_groups.h"
#include "cli_tirel/session/session.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/editor/editor.h"

#include <unistd.h>

void qel_tamber_open_terminal()
{
    clic_terminal_t& terminal = clic_g.terminal;
    clic_g.setup_aaa();
    clic_g.setup_tty();
    // Questions are answered outside the editor, with the keys that this terminal really sends.
    for (const int key : {VERASE, VEOF})
        terminal.session_attributes.c_cc[key] = terminal.saved_attributes.c_cc[key];
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.session_attributes);
}

void qel_tamber_close_terminal()
{
    tcsetattr(STDIN_FILENO, TCSANOW, &clic_g.terminal.saved_attributes);
}

void qel_tamber_follow_window()
{
    // A terminal that is not to be paged reports this many lines.
    constexpr int endless_length = 512;
    static GlTerminalSize last_size{};
    if (!g_cli_tecla_handle)
        return;
    const GlTerminalSize size = gl_terminal_size(g_cli_tecla_handle, -1, -1);
    // The editor keeps what it was last told, and cannot lay out a line in -1 columns.
    if (size.ncolumn < 1 || size.nline < 1)
        gl_terminal_size(g_cli_tecla_handle, 80, 24);
    if (size.nline != last_size.nline)
        clic_g.terminal.length = size.nline == endless_length ? 0 : std::max(size.nline, 0);
    if (size.ncolumn != last_size.ncolumn)
        clic_g.terminal.width = std::max(size.ncolumn, 0);
    last_size = size;
}

void qel_tamber_set_idle_timeout(unsigned seconds)
{
    if (clic_g.user.aaa_authenticated && seconds != clic_g.idle_timer.timeout())
        clic_g.idle_timer.start(seconds);
}

void qel_tamber_prepare_input(unsigned idle_timeout)
{
    qel_tamber_follow_window();
    // The mode recalls its own lines, whatever group the last line, or a file that it ran, left
    // selected.
    cli_history_set_group(clic_g.dispatcher().get_mode_stack().history_group().c_str());
    gl_history_set_size(g_cli_tecla_handle, clic_g.terminal.history_size);
    gl_history_set_level(g_cli_tecla_handle, clic_g.dispatcher().get_mode_stack().get_size(),
                         GL_LEVEL_KEPT);
    history_base = 1;
    history_length = static_cast<unsigned>(gl_history_entries(g_cli_tecla_handle).size());
    if (clic_g.user.aaa_authenticated)
        clic_g.idle_timer.update_timer(idle_timeout);
    clic_g.update_idle_time();
    clic_g.idle_timer.restart();
}
