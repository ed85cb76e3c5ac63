/* An object built as C, apart from the library, that makes a parameter block of its own. Each
 * argument's record, and each value, ends where a page that cannot be read begins, so that a reader
 * that takes a byte more than the layout gives faults. Where a pointer is a 32-bit word the record
 * is the 24 bytes of the shared layout; elsewhere it has its natural size. */
#include "qel/params.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

enum {
    SHARED_RECORD_SIZE = 24,
    INTERFACE_RECORD_SIZE = 144,
    NAMED_RANGE_RECORD_SIZE = 36, /* a range of interfaces written by name: no type mask */
    COMMAND_ID = 6
};

/* `size` bytes, zero, that end at the start of an unreadable page; null when there is no memory. */
static void* before_guard(size_t size)
{
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    const size_t span = (size + page - 1) / page * page;
    unsigned char* area =
        mmap(NULL, span + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED || mprotect(area + span, page, PROT_NONE) != 0)
        return NULL;
    return area + span - size;
}

static int add(param_info_cpp_* block, uint32_t type, const void* value, size_t size)
{
    const size_t record_size = sizeof(void*) == 4 ? SHARED_RECORD_SIZE : sizeof(param_arg_);
    param_arg_* arg = before_guard(record_size);
    void* copy = before_guard(size);
    if (!arg || !copy)
        return -1;
    memcpy(copy, value, size);
    arg->tid = 0x11000001u + block->arg_count;
    arg->type = arg->subtype = type;
    arg->value = copy;
    if (type == QEL_ARG_INTERFACE)
        arg->if_mask = 0x1;
    block->args[block->arg_count++] = arg;
    return 0;
}

param_info_cpp_* make_guarded_block(void);

/* Null when the pages cannot be had. */
param_info_cpp_* make_guarded_block(void)
{
    param_info_cpp_* block = before_guard(sizeof *block);
    if (!block)
        return NULL;
    block->marker = 1;
    block->command_id = COMMAND_ID;
    block->mode = QEL_MODE_OTHER;
    strcpy(block->command_line, "probe guarded");

    const int32_t count = 42;
    const qel_address_t prefix = {QEL_FAMILY_IPV4, {192, 0, 2, 0}, 24};
    uri_info_t uri;
    memset(&uri, 0, sizeof uri);
    uri.type = URI_BOOTFLASH;
    strcpy(uri.scheme, "bootflash");
    strcpy(uri.path, "/x.cfg");
    unsigned char interface[INTERFACE_RECORD_SIZE] = {0};
    const uint32_t ifindex = 0x1a001000u;
    memcpy(interface, &ifindex, sizeof ifindex);
    unsigned char named_range[NAMED_RANGE_RECORD_SIZE] = {0};
    const int32_t media = 1;
    memcpy(named_range, &media, sizeof media);
    const unsigned char mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};

    if (add(block, QEL_ARG_INTEGER, &count, sizeof count) != 0 ||
        add(block, QEL_ARG_STRING, "ten", 4) != 0 ||
        add(block, QEL_ARG_IPV4, &prefix, sizeof prefix) != 0 ||
        add(block, QEL_ARG_URI, &uri, sizeof uri) != 0 ||
        add(block, QEL_ARG_INTERFACE, interface, sizeof interface) != 0 ||
        add(block, QEL_ARG_INTERFACE_RANGE, named_range, sizeof named_range) != 0 ||
        add(block, QEL_ARG_KEYWORD, mac, sizeof mac) != 0)
        return NULL;
    return block;
}
