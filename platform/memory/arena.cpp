#include "platform/memory/arena.h"

#include <boost/interprocess/mem_algo/rbtree_best_fit.hpp>
#include <boost/interprocess/sync/mutex_family.hpp>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint64_t MAGIC = 0x71656c'736567'0001;
constexpr size_t GROWTH_STEP = size_t{1} << 20;
constexpr size_t LEAST_CAPACITY = 4096;

// One writer and one address: no mutex, and plain pointers.
using allocator_t =
    boost::interprocess::rbtree_best_fit<boost::interprocess::null_mutex_family, void*, 8>;

} // namespace

/// The allocator manages all that follows it, as far as the file has been given disk blocks: a full
/// file system is then a failed allocation and not a bus error.
struct arena_c::header_t {
    uint64_t magic = MAGIC;
    size_t capacity;
    size_t reserved;
    void* fixed_data = nullptr;
    size_t used[CLI_MEM_TYPE_COUNT] = {};
    alignas(16) allocator_t allocator;

    header_t(size_t capacity, size_t reserved)
        : capacity(capacity), reserved(reserved), allocator(reserved - sizeof(header_t), 0)
    {
    }

    /// A block's last byte is its tag.
    uint8_t& tag_of(void* block) const
    {
        return static_cast<uint8_t*>(block)[allocator.size(block) - 1];
    }
};

arena_c::arena_c(segment_id id)
    : m_address(reinterpret_cast<void*>(CLI_SEGMENT_BASE +
                                        (static_cast<size_t>(id) - 1) * CLI_SEGMENT_SPAN))
{
}

bool arena_c::map(int protection, int sharing)
{
    const int flags = sharing | MAP_FIXED_NOREPLACE | MAP_NORESERVE;
    void* mapped = mmap(m_address, CLI_SEGMENT_SPAN, protection, flags, m_file.get(), 0);
    if (mapped != m_address && mapped != MAP_FAILED)
        munmap(mapped, CLI_SEGMENT_SPAN);
    m_header = mapped == m_address ? static_cast<header_t*>(mapped) : nullptr;
    return is_mapped();
}

bool arena_c::reserve(size_t size) const
{
    return !m_file || posix_fallocate(m_file.get(), 0, static_cast<off_t>(size)) == 0;
}

bool arena_c::create(const std::string& path, size_t capacity)
{
    close();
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
    if (is_mapped())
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
    m_header->allocator.grow(extra);
    m_header->reserved += extra;
    return true;
}

void* arena_c::allocate(size_t size, cli_mem_type_t tag)
{
    if (!m_writable || size >= m_header->capacity)
        return nullptr;
    void* block = nullptr;
    while (!(block = m_header->allocator.allocate(size + 1)))
        if (!grow(size))
            return nullptr;
    m_header->tag_of(block) = static_cast<uint8_t>(tag);
    m_header->used[static_cast<size_t>(tag)] += m_header->allocator.size(block);
    return block;
}

void arena_c::release(void* block)
{
    if (!m_writable)
        return;
    m_header->used[m_header->tag_of(block)] -= m_header->allocator.size(block);
    m_header->allocator.deallocate(block);
}

size_t arena_c::usable_size(const void* block) const
{
    return m_header->allocator.size(block) - 1;
}

void* arena_c::fixed_data() const
{
    return is_mapped() ? __atomic_load_n(&m_header->fixed_data, __ATOMIC_ACQUIRE) : nullptr;
}

void arena_c::set_fixed_data(void* data)
{
    __atomic_store_n(&m_header->fixed_data, data, __ATOMIC_RELEASE);
}

size_t arena_c::used(cli_mem_type_t tag) const
{
    return is_mapped() ? m_header->used[static_cast<size_t>(tag)] : 0;
}
