#pragma once

// The inside of a segment. Only platform/memory uses this.

#include "platform/memory/segment.h"
#include "platform/system/files.h"

#include <string>

/// One process's mapping of a segment.
class arena_c {
public:
    explicit arena_c(segment_id id);

    /// An empty path makes a segment that only this process and its children see.
    bool create(const std::string& path, size_t capacity);
    bool open(const std::string& path);
    void close();

    bool is_mapped() const { return m_header != nullptr; }
    bool is_writable() const { return m_writable; }
    bool is_stale() const;

    void* allocate(size_t size, cli_mem_type_t tag);
    void release(void* block);
    size_t usable_size(const void* block) const;

    void* fixed_data() const;
    void set_fixed_data(void* data);
    size_t used(cli_mem_type_t tag) const;
    /// The bytes given to the segment so far.
    size_t size() const;

private:
    struct header_t;

    bool map(int protection, int sharing);
    bool reserve(size_t size) const;
    bool grow(size_t needed);

    void* m_address;
    header_t* m_header = nullptr;
    bool m_writable = false;
    unique_fd_c m_file;
};

arena_c& arena_of(segment_id id);
arena_c& arena_holding(const void* address);
/// The arena that `placement::shared` means, or null.
arena_c* writable_arena();
