#include "cli_tirel/session/terminal_size.h"

#include "cli_tirel/session/session.h"
#include "platform/editor/editor.h"

namespace {

constexpr GlTerminalSize default_size{.nline = 24, .ncolumn = 80};

GlTerminalSize saved_size = default_size;
int saved_pagination = 1;

GlTerminalSize current_size()
{
    // When the terminal does not know its size, the editor goes on working with these defaults.
    return gl_in_lib ? gl_terminal_size(gl_in_lib, default_size.ncolumn, default_size.nline)
                     : default_size;
}

int apply_settings(GlTerminalSize size, int pagination)
{
    if (gl_in_lib) {
        gl_set_term_size(gl_in_lib, size.ncolumn, size.nline);
        tirel_set_pagination(pagination);
    }
    return 0;
}

} // namespace

void tirel_set_pagination(int on)
{
    g_cli_paginate_mode = saved_pagination = on;
}

void cli_get_terminal_size(int* columns, int* lines)
{
    const GlTerminalSize size = current_size();
    if (columns)
        *columns = size.ncolumn;
    if (lines)
        *lines = size.nline;
}

int cli_save_terminal_settings()
{
    if (gl_in_lib) {
        saved_size = current_size();
        cli_save_terminal_length();
    }
    return 0;
}

int cli_restore_terminal_settings()
{
    return apply_settings(saved_size, saved_pagination);
}

int cli_set_default_terminal_settings()
{
    // What was saved stays saved, so that it can still be restored.
    const int saved = saved_pagination;
    apply_settings(default_size, 1);
    saved_pagination = saved;
    return 0;
}

void cli_save_terminal_length()
{
    saved_pagination = g_cli_paginate_mode;
}

void cli_restore_terminal_length()
{
    g_cli_paginate_mode = saved_pagination;
}
