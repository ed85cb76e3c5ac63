/* A handler built as C, apart from the library, that finds its command's handler node where every
 * separately built object looks for it: at fixed offsets of the exported g_eol_node. */
#include "qel/handler.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

enum {
    NODE_SIZE = 1000,
    FUNCID_AT = 208,
    FUNCID_SIZE = 48,
    LIB_AT = 256,
    LIB_SIZE = 24,
    MSG_TYPE_AT = 330,
    FLAGS_AT = 332
};

/* Only the bytes are known here, not the library's own declaration. */
extern const unsigned char g_eol_node[NODE_SIZE];

static int is_field(int offset)
{
    return (offset >= FUNCID_AT && offset < FUNCID_AT + FUNCID_SIZE) ||
           (offset >= LIB_AT && offset < LIB_AT + LIB_SIZE) ||
           (offset >= MSG_TYPE_AT && offset < FLAGS_AT + (int)sizeof(uint32_t));
}

qel_handler_t read_handler_node;

/* Prints the four fields, and how many reserved bytes are not zero. */
int read_handler_node(param_info_cpp_* block)
{
    uint16_t msg_type = 0;
    uint32_t flags = 0;
    int reserved = 0;
    (void)block;
    memcpy(&msg_type, g_eol_node + MSG_TYPE_AT, sizeof msg_type);
    memcpy(&flags, g_eol_node + FLAGS_AT, sizeof flags);
    for (int offset = 0; offset < NODE_SIZE; ++offset)
        reserved += !is_field(offset) && g_eol_node[offset] != 0;
    printf("funcid %.*s lib %.*s msg-type %u flags %08x reserved %d\n", FUNCID_SIZE,
           (const char*)g_eol_node + FUNCID_AT, LIB_SIZE, (const char*)g_eol_node + LIB_AT,
           (unsigned)msg_type, (unsigned)flags, reserved);
    return 0;
}
