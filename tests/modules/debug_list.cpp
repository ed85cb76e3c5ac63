#include "cli_tparser/builtins/tool_commands.h"
#include "qel/handler.h"

#include <cstdio>

extern "C" int run_debug_list(param_info_cpp_*)
{
    return cmd_get_show_debug_cmdlist(0);
}

extern "C" int print_debug_state(param_info_cpp_*)
{
    std::puts("show debug heading\nstate");
    return 0;
}
