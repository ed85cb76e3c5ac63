#pragma once

// What the plain and the persisted array share: the slots, their growth, order and ownership.

#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/memory/malloc.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>
#include <utility>

/// What an array does to an element that it destroys.
enum array_ownership_t : int32_t {
    ARRAY_BORROWS = 0, ///< nothing
    ARRAY_DELETES = 1, ///< `delete`
    ARRAY_FREES = 2,   ///< `malloc_c::free`, without a destructor
};

namespace quon {

/// A function address means nothing in another process. Arrays hold a number in its place, which
/// only the process that registered the function (the segment's writer) ever uses. 0 is null.
/// Defined in platform/memory/, since these templates have no library of their own.
using procedure_t = void (*)();
uint32_t register_procedure(procedure_t procedure);
procedure_t find_procedure(uint32_t number);

/// Where the out-of-memory warning of an array says it comes from.
struct source_t {
    const char* name;
    int line;
};

template <typename T, typename Slot>
class array_core_c : public malloc_c {
    static_assert(std::is_pointer_v<T> && std::is_trivially_copyable_v<Slot>);

public:
    /// Negative when `added` belongs before `existing`.
    using sort_procedure_t = int (*)(T added, T existing);

    array_core_c(const array_core_c&) = delete;
    array_core_c& operator=(const array_core_c&) = delete;

    uint32_t count() const { return m_count; }
    uint32_t capacity() const { return m_capacity; }
    bool empty() const { return m_count == 0; }

    int ownership() const { return m_ownership; }
    void set_ownership(array_ownership_t ownership) { m_ownership = ownership; }

    /// Makes additions keep this order; equal elements stay in the order they were added.
    void set_sort_procedure(sort_procedure_t procedure)
    {
        m_sort_procedure = register_procedure(reinterpret_cast<procedure_t>(procedure));
    }
    bool is_sorted() const { return m_sort_procedure != 0; }
    /// Only in the process that set it, and only while the array is sorted.
    sort_procedure_t sort_procedure() const
    {
        return reinterpret_cast<sort_procedure_t>(find_procedure(m_sort_procedure));
    }

protected:
    explicit array_core_c(int ownership) : m_ownership(ownership) {}
    ~array_core_c() { free(m_slots); }

    /// The spare element is the thread's, not the array's: the array may be mapped read-only.
    [[gnu::cold]] static T& bad_index()
    {
        static thread_local T spare;
        cli_debug_history("log: Array bad index");
        return spare = nullptr;
    }

    /// Adjusts the capacity for `count` elements.
    int fit(uint32_t count, const source_t& source)
    {
        const bool fits = count < m_count ? uint64_t{count} * 4 >= m_capacity : count < m_capacity;
        return count == 0 || fits ? 1 : reallocate(count, source);
    }

    template <typename ElementOf>
    uint32_t position_for(T added, ElementOf element_of) const
    {
        if (m_sort_procedure == 0 || m_count == 0)
            return m_count;
        const auto compare = sort_procedure();
        const auto goes_before = [&](T e, const Slot& s) { return compare(e, element_of(s)) < 0; };
        if (!goes_before(added, m_slots[m_count - 1]))
            return m_count;
        if (goes_before(added, m_slots[0]))
            return 0;
        return std::upper_bound(m_slots, m_slots + m_count, added, goes_before) - m_slots;
    }

    int insert_slot(Slot slot, uint32_t index, const source_t& source)
    {
        if (!fit(m_count + 1, source))
            return 0;
        std::copy_backward(m_slots + index, m_slots + m_count, m_slots + m_count + 1);
        // A reader that finds the entry finds its element whole, on any processor.
        std::atomic_thread_fence(std::memory_order_release);
        m_slots[index] = slot;
        std::atomic_thread_fence(std::memory_order_release);
        ++m_count;
        return 1;
    }

    void erase_slot(uint32_t index, const source_t& source)
    {
        std::copy(m_slots + index + 1, m_slots + m_count, m_slots + index);
        fit(m_count - 1, source);
        --m_count;
    }

    /// Takes an element out of the array, and only then destroys it: a process that reads the
    /// array, or finds it after the writer was killed, sees the element whole or not at all.
    template <bool Deletes>
    void erase_and_destroy(uint32_t index, const source_t& source)
    {
        T element = element_of(m_slots[index]);
        erase_slot(index, source);
        std::atomic_thread_fence(std::memory_order_release);
        destroy<Deletes>(element);
    }

    /// `Deletes` is false for arrays that start out borrowing, whose T may be incomplete.
    template <bool Deletes>
    void destroy(T& slot)
    {
        if (m_ownership == ARRAY_BORROWS)
            return;
        const T element = slot;
        slot = nullptr;
        if (m_ownership == ARRAY_FREES)
            free(const_cast<void*>(static_cast<const void*>(element)));
        else if constexpr (Deletes)
            delete element;
    }

    Slot* m_slots = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;

private:
    static T element_of(const Slot& slot)
    {
        if constexpr (std::is_same_v<T, Slot>)
            return slot;
        else
            return slot.element;
    }

    // The old slots are released only once the new ones are in place: whoever reads the array
    // meanwhile, or after the writer was killed, never follows a released block. The fences order
    // the writes for readers on other processors too, where the processor may reorder them.
    int reallocate(uint32_t count, const source_t& source)
    {
        for (const uint64_t capacity : {uint64_t{count} * 2, uint64_t{count}}) {
            if (capacity > UINT32_MAX || capacity > SIZE_MAX / sizeof(Slot))
                continue;
            // As a reallocation would, a block that is big enough and not twice too big stays.
            if (capacity <= m_capacity && capacity > m_capacity / 2) {
                m_capacity = capacity;
                return 1;
            }
            if (void* slots = malloc(capacity * sizeof(Slot), cli_mem_type_t::container)) {
                std::copy_n(m_slots, std::min<uint64_t>(m_count, capacity),
                            static_cast<Slot*>(slots));
                std::atomic_thread_fence(std::memory_order_release);
                Slot* const released = std::exchange(m_slots, static_cast<Slot*>(slots));
                m_capacity = capacity;
                std::atomic_thread_fence(std::memory_order_release);
                free(released);
                return 1;
            }
        }
        cli_raise_out_of_memory(msg_error_CLI_WARN_OUT_OF_MEMORY, source.name, source.line);
        return 0;
    }

    int32_t m_ownership;
    uint32_t m_sort_procedure = 0;
};

} // namespace quon
