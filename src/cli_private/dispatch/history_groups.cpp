#include "cli_private/dispatch/history_groups.h"

#include "platform/editor/editor.h"
#include "platform/log/debug.h"

#include <map>
#include <string>

void set_gl_in_libtparser(GetLine* editor)
{
    gl_in_lib = editor;
}

int find_history_group(const char* mode)
{
    static std::map<std::string, int> groups = {{"/exec", 0}, {"chmode", GL_GROUP_MODE_CHANGE}};
    return groups.try_emplace(mode, static_cast<int>(groups.size())).first->second;
}

void cli_history_set_group(const char* mode)
{
    if (gl_in_lib)
        gl_group_history(gl_in_lib, static_cast<unsigned>(find_history_group(mode)));
}

void sensitive_cmd_erase_history()
{
    if (!gl_in_lib)
        return;
    CLI_TRACE(trace_bit::general, "Erasing this sensitive command from CLI history");
    gl_clear_history_lastline(gl_in_lib);
    gl_add_history_line(gl_in_lib, "!CMD: PASSWORD statement not printed");
}

void cli_edit_mode_vi(int on)
{
    gl_edit_mode_vi(gl_in_lib, on != 0);
}
