/* A handler built as C, apart from the library, that reads its parameter block and its first
 * argument at the offsets that every separately built object uses where a pointer is a 32-bit word.
 * Elsewhere the records take their natural size, and it says so. */
#include "qel/handler.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

enum { BLOCK_SIZE = 6384 };

static uint32_t word_at(const void* record, int offset)
{
    uint32_t word = 0;
    memcpy(&word, (const unsigned char*)record + offset, sizeof word);
    return word;
}

static int is_reserved(int offset)
{
    static const int ranges[][2] = {{1, 3},       {32, 39},     {48, 575},   {1680, 2195},
                                    {2220, 2223}, {6326, 6331}, {6377, 6383}};
    for (size_t i = 0; i < sizeof ranges / sizeof ranges[0]; ++i)
        if (offset >= ranges[i][0] && offset <= ranges[i][1])
            return 1;
    return 0;
}

qel_handler_t read_param_block;

/* Prints what the block says of the command, and how many reserved bytes are not zero. */
int read_param_block(param_info_cpp_* block)
{
    if (sizeof(void*) != 4) {
        printf("natural layout\n");
        return 0;
    }
    const unsigned char* bytes = (const unsigned char*)block;
    int reserved = 0;
    for (int offset = 0; offset < BLOCK_SIZE; ++offset)
        reserved += is_reserved(offset) && bytes[offset] != 0;
    const unsigned char* arg = NULL;
    memcpy(&arg, bytes + 856, sizeof arg);
    const unsigned char* value = NULL;
    memcpy(&value, arg + 16, sizeof value);
    printf("args %u marker %u endpoint %s command %u perms %u mode %u line %s\n",
           (unsigned)bytes[0], word_at(bytes, 28),
           (int32_t)word_at(bytes, 40) > 0 ? "open" : "closed", word_at(bytes, 44),
           word_at(bytes, 1164), word_at(bytes, 2208), (const char*)bytes + 2228);
    printf("arg %x type %x subtype %x value %d reserved %d\n", word_at(arg, 0), word_at(arg, 4),
           word_at(arg, 20), (int32_t)word_at(value, 0), reserved);
    return 0;
}
