#include "platform/memory/arena.h"

#include <boost/interprocess/mem_algo/rbtree_best_fit.hpp>
#include <boost/interprocess/sync/mutex_family.hpp>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last digits change with the layout of what a segment holds, so that a shell of another build
// does not read one.
constexpr uint64_t MAGIC = 0x71656c'736567'0002;
constexpr size_t GROWTH_STEP = size_t{1} << 20;
constexpr size_t LEAST_CAPACITY = 4096;

// One writer and one address: no mutex, and plain pointers.
using allocator_t =
    boost::interprocess::rbtree_best_fit<boost::interprocess::null_mutex_family, void*, 8>;

/// Stands in front of every block.
struct alignas(8) block_prefix_t {
    uint32_t size; ///< with this prefix
    cli_mem_type_t tag;
    bool pooled;
};

block_prefix_t& prefix_of(const void* block)
{
    return static_cast<block_prefix_t*>(const_cast<void*>(block))[-1];
}

/// One call in place of a fault for each page. Where it fails, the faults do the work.
void populate([[maybe_unused]] void* memory, [[maybe_unused]] size_t size)
{
#ifdef MADV_POPULATE_WRITE
    madvise(memory, size, MADV_POPULATE_WRITE);
#endif
}

/// Parse trees are made of a great many small blocks, for which the allocator is slow and has a
/// large least size. They are cut from chunks of it instead, and reused by size.
class small_pool_c {
public:
    static constexpr size_t GRAIN = sizeof(block_prefix_t);
    static constexpr size_t LARGEST = 128;

    /// `size` is a multiple of the grain. Null when there is no room for another chunk.
    void* take(size_t size, allocator_t& allocator)
    {
        if (void*& first = m_free[size / GRAIN])
            return std::exchange(first, *static_cast<void**>(first));
        if (m_left < size) {
            m_next = static_cast<char*>(allocator.allocate(CHUNK));
            m_left = m_next ? CHUNK : 0;
            if (!m_next)
                return nullptr;
        }
        m_left -= size;
        return std::exchange(m_next, m_next + size);
    }

    void put_back(void* memory, size_t size)
    {
        *static_cast<void**>(memory) = std::exchange(m_free[size / GRAIN], memory);
    }

private:
    static constexpr size_t CHUNK = 8192;

    void* m_free[LARGEST / GRAIN + 1] = {};
    char* m_next = nullptr;
    size_t m_left = 0;
};

/// Holds addresses for a segment that is not mapped, so that no other mapping takes them. `placing`
/// is MAP_FIXED to replace what this process has there, MAP_FIXED_NOREPLACE to take them only if
/// they are free.
bool hold_addresses(void* address, size_t size, int placing)
{
    void* held = mmap(address, size, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | placing, -1, 0);
    // A kernel that does not know MAP_FIXED_NOREPLACE takes the address as a hint.
    if (held != address && held != MAP_FAILED) {
        munmap(held, size);
        errno = EEXIST;
    }
    return held == address;
}

/// Why the segments' addresses are not held: EEXIST where other memory is there, ENOMEM where the
/// process's address space is limited below their size.
int g_hold_error = 0;

/// Before any other constructor of this library, and so before the program's own.
[[gnu::constructor(101)]] void hold_segment_range()
{
    g_cli_segment_range_held =
        hold_addresses(reinterpret_cast<void*>(CLI_SEGMENT_BASE),
                       CLI_SEGMENT_COUNT * CLI_SEGMENT_SPAN, MAP_FIXED_NOREPLACE);
    g_hold_error = g_cli_segment_range_held ? 0 : errno;
}

/// Says once why no segment is mapped, and fails as a missing segment does.
bool refuse_taken_range()
{
    static bool told = false;
    if (!std::exchange(told, true))
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, cli_segment_range_taken());
    errno = g_hold_error == EEXIST ? EADDRINUSE : g_hold_error;
    return false;
}

} // namespace

bool g_cli_segment_range_held = false;

const char* cli_segment_range_taken()
{
    static char text[160];
    if (g_cli_segment_range_held)
        return nullptr;
    const int named = std::snprintf(
        text, sizeof text, "the addresses of the shared segments, %#" PRIxPTR "-%#" PRIxPTR ", ",
        CLI_SEGMENT_BASE, CLI_SEGMENT_BASE + CLI_SEGMENT_COUNT * CLI_SEGMENT_SPAN - 1);
    if (g_hold_error == EEXIST)
        std::snprintf(text + named, sizeof text - named,
                      "are taken by other memory of this process");
    else
        std::snprintf(text + named, sizeof text - named, "cannot be reserved: %s",
                      std::strerror(g_hold_error));
    return text;
}

/// The allocator manages all that follows it, as far as the file has been given disk blocks: a full
/// file system is then a failed allocation and not a bus error.
struct arena_c::header_t {
    uint64_t magic = MAGIC;
    size_t capacity;
    size_t reserved;
    void* fixed_data = nullptr;
    size_t used[CLI_MEM_TYPE_COUNT] = {};
    small_pool_c pool;
    alignas(16) allocator_t allocator;

    header_t(size_t capacity, size_t reserved)
        : capacity(capacity), reserved(reserved), allocator(reserved - sizeof(header_t), 0)
    {
    }
};

arena_c::arena_c(segment_id id)
    : m_address(reinterpret_cast<void*>(CLI_SEGMENT_BASE +
                                        (static_cast<size_t>(id) - 1) * CLI_SEGMENT_SPAN))
{
}

bool arena_c::map(int protection, int sharing)
{
    // What is there is this process's own hold on the addresses.
    const int flags = sharing | MAP_FIXED | MAP_NORESERVE;
    void* mapped = mmap(m_address, CLI_SEGMENT_SPAN, protection, flags, m_file.get(), 0);
    m_header = mapped == m_address ? static_cast<header_t*>(mapped) : nullptr;
    // A mapping that fails may have undone the hold.
    if (!m_header)
        hold_addresses(m_address, CLI_SEGMENT_SPAN, MAP_FIXED_NOREPLACE);
    return is_mapped();
}

bool arena_c::reserve(size_t size) const
{
    if (m_file)
        errno = posix_fallocate(m_file.get(), 0, static_cast<off_t>(size));
    return !m_file || errno == 0;
}

bool arena_c::create(const std::string& path, size_t capacity)
{
    close();
    if (!g_cli_segment_range_held)
        return refuse_taken_range();
    capacity = std::clamp(capacity, LEAST_CAPACITY, CLI_SEGMENT_SPAN);
    const size_t reserved = std::min(capacity, GROWTH_STEP);
    const bool has_file = !path.empty();

    std::string temporary = path + ".XXXXXX";
    if (has_file) {
        cli_make_directories(cli_parent_directory(path));
        m_file.reset(mkostemp(temporary.data(), O_CLOEXEC));
        if (!m_file)
            return false;
    }
    m_writable = reserve(reserved) &&
                 map(PROT_READ | PROT_WRITE, has_file ? MAP_SHARED : MAP_PRIVATE | MAP_ANONYMOUS);
    if (m_writable)
        new (m_header) header_t(capacity, reserved);
    if (m_writable && (!has_file || (fchmod(m_file.get(), 0644) == 0 &&
                                     rename(temporary.c_str(), path.c_str()) == 0)))
        return true;

    if (has_file)
        unlink(temporary.c_str());
    close();
    return false;
}

bool arena_c::open(const std::string& path)
{
    if (is_mapped())
        return true;
    if (!g_cli_segment_range_held)
        return refuse_taken_range();
    m_file.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (m_file && fstat(m_file.get(), &status) == 0 &&
        static_cast<size_t>(status.st_size) >= sizeof(header_t) && map(PROT_READ, MAP_SHARED) &&
        m_header->magic == MAGIC)
        return true;
    close();
    return false;
}

void arena_c::close()
{
    if (is_mapped() && !hold_addresses(m_address, CLI_SEGMENT_SPAN, MAP_FIXED))
        munmap(m_address, CLI_SEGMENT_SPAN);
    m_header = nullptr;
    m_writable = false;
    m_file.reset();
}

bool arena_c::is_stale() const
{
    struct stat status {};
    return m_file && fstat(m_file.get(), &status) == 0 && status.st_nlink == 0;
}

bool arena_c::grow(size_t needed)
{
    const size_t wanted = (needed / GROWTH_STEP + 1) * GROWTH_STEP;
    const size_t extra = std::min(wanted, m_header->capacity - m_header->reserved);
    if (extra == 0 || !reserve(m_header->reserved + extra))
        return false;
    populate(static_cast<char*>(m_address) + m_header->reserved, extra);
    m_header->allocator.grow(extra);
    m_header->reserved += extra;
    return true;
}

void* arena_c::allocate(size_t size, cli_mem_type_t tag)
{
    if (!m_writable || size >= m_header->capacity)
        return nullptr;
    constexpr size_t grain = small_pool_c::GRAIN;
    size = sizeof(block_prefix_t) + (std::max(size, grain) + grain - 1) / grain * grain;

    void* memory =
        size <= small_pool_c::LARGEST ? m_header->pool.take(size, m_header->allocator) : nullptr;
    const bool pooled = memory != nullptr;
    while (!memory && !(memory = m_header->allocator.allocate(size)))
        if (!grow(size))
            return nullptr;
    m_header->used[static_cast<size_t>(tag)] += size;
    return new (memory) block_prefix_t{static_cast<uint32_t>(size), tag, pooled} + 1;
}

void arena_c::release(void* block)
{
    if (!m_writable)
        return;
    block_prefix_t& prefix = prefix_of(block);
    m_header->used[static_cast<size_t>(prefix.tag)] -= prefix.size;
    if (prefix.pooled)
        m_header->pool.put_back(&prefix, prefix.size);
    else
        m_header->allocator.deallocate(&prefix);
}

size_t arena_c::usable_size(const void* block) const
{
    return prefix_of(block).size - sizeof(block_prefix_t);
}

void* arena_c::fixed_data() const
{
    return is_mapped() ? __atomic_load_n(&m_header->fixed_data, __ATOMIC_ACQUIRE) : nullptr;
}

void arena_c::set_fixed_data(void* data)
{
    __atomic_store_n(&m_header->fixed_data, data, __ATOMIC_RELEASE);
}

size_t arena_c::size() const
{
    return is_mapped() ? m_header->reserved : 0;
}

size_t arena_c::used(cli_mem_type_t tag) const
{
    return is_mapped() ? m_header->used[static_cast<size_t>(tag)] : 0;
}
