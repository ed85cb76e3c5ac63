/*
 * Wraps the C allocator with failure messages and adds string copies that stay terminated.
 */
#include "cli_tirel/session/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

char* copy_joined(std::string_view text, std::string_view suffix)
{
    auto* copy = static_cast<char*>(qel_malloc(text.size() + suffix.size() + 1));
    // The inner copy returns the text's length, which is where the suffix goes; the terminator
    // comes from qel_malloc's zero fill.
    if (copy)
        suffix.copy(copy + text.copy(copy, text.size()), suffix.size());
    return copy;
}

} // namespace

void* qel_malloc(size_t size)
{
    void* block = std::calloc(1, size);
    if (!block)
        std::printf("\nErr: Malloc failed...");
    return block;
}

void* qel_realloc(void* block, size_t size)
{
    void* moved = std::realloc(block, size);
    // Null for a size of 0 is not reported as a failure.
    if (!moved && size != 0)
        std::printf("\nErr: Realloc failed...");
    return moved;
}

void qel_free(void* block)
{
    std::free(block);
}

char* qel_strdup(const char* text)
{
    return text ? copy_joined(text, "") : nullptr;
}

char* qel_strdup_with_space(const char* text)
{
    return copy_joined(text ? text : "", " ");
}

void robust_strncpy(char* to, const char* from, size_t size)
{
    // `size` must be at least 1, or size - 1 wraps.
    const size_t length = from ? strnlen(from, size - 1) : 0;
    // memmove allows the two buffers to overlap.
    if (length != 0)
        std::memmove(to, from, length);
    to[length] = '\0';
    to[size - 1] = '\0';
}
