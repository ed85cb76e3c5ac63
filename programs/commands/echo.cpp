/*
 * Prints its first argument and a newline, or an empty line without one.
 */
#include "qel/handler.h"

#include <cstdio>

// echo [TEXT]
extern "C" int qel_echo(param_info_cpp_* block)
{
    std::puts(block->arg_count > 0 ? static_cast<const char*>(block->args[0]->value) : "");
    return 0;
}
