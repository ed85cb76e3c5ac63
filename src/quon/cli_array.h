#pragma once

#include "platform/log/debug.h"
#include "quon/cli_array_core.h"

/// A growable array of pointers T, with its storage in the memory it lies in itself, so it can live
/// in a segment. N is the `array_ownership_t` it starts with; only an array that starts as
/// ARRAY_DELETES can ever delete.
///
/// An int result is 1, or 0 when memory ran out; then nothing has changed and the element is still
/// the caller's. A bad index is recorded in the debug history and does no harm.
template <typename T, int N>
class array : public quon::array_core_c<T, T> {
    using core = quon::array_core_c<T, T>;
    using core::m_capacity;
    using core::m_count;
    using core::m_slots;

public:
    array() : core(N) {}
    ~array() { clear(); }

    /// A bad index yields a null element.
    T& operator[](uint32_t index) { return index < m_count ? m_slots[index] : core::bad_index(); }
    T operator[](uint32_t index) const
    {
        return index < m_count ? m_slots[index] : core::bad_index();
    }

    T* begin() { return m_slots; }
    T* end() { return m_slots + m_count; }
    const T* begin() const { return m_slots; }
    const T* end() const { return m_slots + m_count; }
    T back() const { return (*this)[m_count - 1]; }

    /// Appends, or places the element in order when a sort procedure is set.
    int add(T element)
    {
        return insert(element, this->position_for(element, [](T slot) { return slot; }));
    }

    /// `index` is at most the count.
    int insert(T element, uint32_t index) { return this->insert_slot(element, index, source); }

    /// Removes an element and destroys it as the ownership says.
    void del(uint32_t index)
    {
        if (index >= m_count)
            return cli_debug_history("log: Invalid index in array delete");
        this->template erase_and_destroy<N == ARRAY_DELETES>(index, source);
    }

    /// Removes an element and leaves it to the caller.
    void remove(uint32_t index)
    {
        if (index >= m_count)
            return cli_debug_history("log: invalid index in array pop");
        this->erase_slot(index, source);
    }

    /// Adjusts the capacity for `count` elements, which is not below the present count less one.
    int resize(uint32_t count) { return this->fit(count, source); }

    /// Destroys the elements from position `count` on; the storage stays for reuse.
    void truncate(uint32_t count)
    {
        // Out of the array first, as `del` takes them.
        const uint32_t before = std::exchange(m_count, std::min(m_count, count));
        std::atomic_thread_fence(std::memory_order_release);
        for (uint32_t i = count; i < before; ++i)
            this->template destroy<N == ARRAY_DELETES>(m_slots[i]);
    }
    void clear() { truncate(0); }

    /// Destroys all elements and releases the storage.
    void reset()
    {
        clear();
        m_capacity = 0;
        malloc_c::free(std::exchange(m_slots, nullptr));
    }

    /// Exchanges the elements of two arrays that lie in the same memory.
    void swap(array& other)
    {
        std::swap(m_slots, other.m_slots);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    static constexpr quon::source_t source{"quon/cli_array", 334};
};
