#include "platform/memory/malloc.h"

#include "platform/memory/arena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

unsigned allocation_failures;

void* allocate_in(arena_c& arena, size_t size, cli_mem_type_t tag)
{
    void* block = arena.allocate(size, tag);
    if (!block)
        ++allocation_failures;
    return block;
}

} // namespace

bool cli_is_read_only(const void* address)
{
    return cli_in_segment(address) && !arena_holding(address).is_writable();
}

unsigned cli_allocation_failures()
{
    return allocation_failures;
}

void* cli_malloc_beside(const void* neighbour, size_t size, cli_mem_type_t tag)
{
    return cli_in_segment(neighbour) ? allocate_in(arena_holding(neighbour), size, tag)
                                     : std::malloc(size);
}

void* cli_realloc_beside(const void* neighbour, void* block, size_t size, cli_mem_type_t tag)
{
    if (!block)
        return cli_malloc_beside(neighbour, size, tag);
    if (!cli_in_segment(block))
        return std::realloc(block, std::max<size_t>(size, 1));

    arena_c& arena = arena_holding(block);
    const size_t old_size = arena.usable_size(block);
    if (arena.is_writable() && size <= old_size && size > old_size / 2)
        return block;
    void* moved = allocate_in(arena, size, tag);
    if (moved) {
        std::memcpy(moved, block, std::min(size, old_size));
        arena.release(block);
    }
    return moved;
}

void* cli_malloc(placement where, size_t size, cli_mem_type_t tag)
{
    if (where == placement::heap)
        return std::malloc(size);
    arena_c* arena = writable_arena();
    return arena ? allocate_in(*arena, size, tag) : nullptr;
}

void cli_free(void* block)
{
    if (cli_in_segment(block))
        arena_holding(block).release(block);
    else
        std::free(block);
}

char* malloc_c::strdup(const char* text, cli_mem_type_t tag) const
{
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    void* copy = malloc(size, tag);
    return copy ? static_cast<char*>(std::memcpy(copy, text, size)) : nullptr;
}
