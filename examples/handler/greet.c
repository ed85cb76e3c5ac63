/* A command handler: libgreet.so carries out the command that greet.cli defines. */
#include "qel/handler.h"

#include <stdio.h>

/* The token ids of the definition. With args-legacy they arrive as written there. */
enum { TID_NAME = 1, TID_COUNT = 2, TID_LOUDLY = 3 };

qel_handler_t greet_handler;

int greet_handler(param_info_cpp_* block)
{
    const param_arg_* name = cmd_paraminfo_find_arg(block, TID_NAME);
    const param_arg_* count = cmd_paraminfo_find_arg(block, TID_COUNT);
    const param_arg_* loudly = cmd_paraminfo_find_arg(block, TID_LOUDLY);
    if (!name || name->type != QEL_ARG_STRING) {
        puts("% Nobody to greet");
        return 1;
    }

    for (int32_t left = count ? *(const int32_t*)count->value : 1; left > 0; --left)
        printf("Hello, %s%c\n", (const char*)name->value, loudly ? '!' : '.');
    return 0;
}
