#pragma once

#include <cstddef>
#include <cstdint>

/// What an allocation is for. A segment counts its bytes by these tags.
enum class cli_mem_type_t : uint8_t {
    other = 0,
    text = 1,
    alias_map = 3,
    comp_tag = 4,
    dynamic_range = 5,
    dynamic_token = 6,
    if_range = 7,
    iib = 8,
    parse_node = 11,
    token_data = 13,
    expression_node = 14,
    mode = 16,
    feature = 17,
    container = 18,
    parse_state = 31,
    dynamic_keyword = 33,
    as_list = 34,
};
constexpr size_t CLI_MEM_TYPE_COUNT = 64;

/// Where a new object goes: what other processes read is shared, all else is on the heap.
enum class placement : uint8_t { heap = 1, shared = 2 };

/// Every process maps its segments at the same addresses, which it reserves as this library loads,
/// before its heap or its threads can grow into them. They lie clear of where a program's image,
/// heap, stack and libraries go on Linux, and of the sanitizers' ranges: docs/hosting.md says why.
constexpr bool CLI_WIDE_ADDRESSES = sizeof(void*) > 4;
constexpr auto CLI_SEGMENT_BASE =
    static_cast<uintptr_t>(CLI_WIDE_ADDRESSES ? 0x2000'0000'0000 : 0x6000'0000);
constexpr size_t CLI_SEGMENT_SPAN = size_t{CLI_WIDE_ADDRESSES ? 1024 : 256} << 20;
constexpr size_t CLI_SEGMENT_COUNT = 2;

/// False where the segments' addresses could not be reserved, because something else was there
/// first or the address space is limited: then no segment can be mapped, and nothing there is taken
/// for one.
extern bool g_cli_segment_range_held;

inline bool cli_in_segment(const void* address)
{
    return g_cli_segment_range_held && reinterpret_cast<uintptr_t>(address) - CLI_SEGMENT_BASE <
                                           CLI_SEGMENT_COUNT * CLI_SEGMENT_SPAN;
}

/// Allocates in the memory that `neighbour` lies in: its segment, or else the heap. Null when that
/// memory is full or read-only.
void* cli_malloc_beside(const void* neighbour, size_t size, cli_mem_type_t tag);
/// Resizes a block within its memory; a null block is allocated beside `neighbour`. On failure the
/// block stays as it was.
void* cli_realloc_beside(const void* neighbour, void* block, size_t size, cli_mem_type_t tag);
/// `placement::shared` means the segment this process created last; null when there is none.
void* cli_malloc(placement where, size_t size, cli_mem_type_t tag);
/// Frees a block of either memory; null is allowed.
void cli_free(void* block);

/// Whether the address lies in a segment that this process may not write.
bool cli_is_read_only(const void* address);
/// How many of this process's requests a segment has refused. A text that finds no memory just
/// stays as it was, so whoever fills many compares this before and after.
unsigned cli_allocation_failures();

/// Base of the classes whose objects can live in a segment. It has no state: an object's memory
/// follows from its address, and what the object allocates goes to that same memory.
///
/// Allocation never throws: every `new` of a derived class can yield null.
class malloc_c {
public:
    void* malloc(size_t size, cli_mem_type_t tag) const
    {
        return cli_malloc_beside(this, size, tag);
    }
    void* realloc(void* block, size_t size, cli_mem_type_t tag) const
    {
        return cli_realloc_beside(this, block, size, tag);
    }
    static void free(void* block) { cli_free(block); }
    /// Null for a null text.
    char* strdup(const char* text, cli_mem_type_t tag = cli_mem_type_t::text) const;

    placement get_malloc_type() const
    {
        return cli_in_segment(this) ? placement::shared : placement::heap;
    }

    static void* operator new(size_t size) noexcept
    {
        return cli_malloc(placement::heap, size, cli_mem_type_t::other);
    }
    static void* operator new(size_t size, placement where, cli_mem_type_t tag) noexcept
    {
        return cli_malloc(where, size, tag);
    }
    /// `new (owner, tag) T`: in the memory that `owner` lies in.
    static void* operator new(size_t size, const void* owner, cli_mem_type_t tag) noexcept
    {
        return cli_malloc_beside(owner, size, tag);
    }
    static void operator delete(void* block) { cli_free(block); }
    static void operator delete(void* block, placement, cli_mem_type_t) { cli_free(block); }
    static void operator delete(void* block, const void*, cli_mem_type_t) { cli_free(block); }
};
