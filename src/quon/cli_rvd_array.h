#pragma once

#include "platform/log/debug.h"
#include "platform/store/rvd2.h"
#include "quon/cli_array_core.h"

#include <functional>

namespace quon {

/// An element's image is stored in chunks, each under the key: record type, three zero bytes, the
/// 24-bit element id (most significant byte first), chunk number.
constexpr uint32_t RVD_CHUNK_SIZE = 65000;
constexpr uint32_t RVD_CHUNK_COUNT = 4;
constexpr uint32_t RVD_IMAGE_SIZE = RVD_CHUNK_SIZE * RVD_CHUNK_COUNT;

/// The records of one array in a store. Defined in platform/store/, which holds the store.
struct rvd_records_t {
    rvd2_handle_t store = RVD2_NO_HANDLE;
    uint8_t type = 0;

    /// Replaces a record, all at once, by the image that `serialize` writes. An empty image
    /// leaves the store as it is.
    bool write(uint32_t id, const std::function<int(void*, uint32_t*)>& serialize) const;
    /// False when the store kept the record.
    bool erase(uint32_t id) const;
    /// Calls `take(id, image, length)` for each record, in the order of the ids.
    bool read_all(const std::function<void(uint32_t, const void*, uint32_t)>& take) const;
};

template <typename T>
struct rvd_entry_t {
    T element;
    uint32_t id;
};

} // namespace quon

/// The persisted twin of `array`: each element has an id and, once the array is bound, a record in
/// the store. Only the process that bound it may change it. Destroying it leaves the store alone.
template <typename T, int N>
class rvd_array : public quon::array_core_c<T, quon::rvd_entry_t<T>> {
    using entry_t = quon::rvd_entry_t<T>;
    using core = quon::array_core_c<T, entry_t>;
    using core::m_count;
    using core::m_slots;

public:
    /// Writes the element's image, at most `*length` bytes, and sets `*length`; 0 on failure.
    using serializer_t = int (*)(T element, void* buffer, uint32_t* length);
    /// A new element made from an image, or null.
    using deserializer_t = T (*)(const void* image, uint32_t length);

    struct iterator {
        const entry_t* entry;
        T operator*() const { return entry->element; }
        iterator& operator++() { return ++entry, *this; }
        bool operator==(const iterator&) const = default;
    };

    rvd_array() : core(N) {}
    ~rvd_array()
    {
        for (uint32_t i = 0; i < m_count; ++i)
            this->template destroy<N == ARRAY_DELETES>(m_slots[i].element);
    }

    T& operator[](uint32_t index)
    {
        return index < m_count ? m_slots[index].element : core::bad_index();
    }
    T operator[](uint32_t index) const
    {
        return index < m_count ? m_slots[index].element : core::bad_index();
    }
    iterator begin() const { return {m_slots}; }
    iterator end() const { return {m_slots + m_count}; }

    uint32_t id_at(uint32_t index) const { return index < m_count ? m_slots[index].id : 0; }
    /// The id for a new element; `add_item` advances it.
    uint32_t next_id() const { return m_next_id; }

    /// Turns persistence on. Arrays that share a store need different record types.
    void bind(rvd2_handle_t store, uint8_t record_type, serializer_t serializer,
              deserializer_t deserializer)
    {
        m_records = {store, record_type};
        m_serializer = quon::register_procedure(reinterpret_cast<quon::procedure_t>(serializer));
        m_deserializer =
            quon::register_procedure(reinterpret_cast<quon::procedure_t>(deserializer));
        m_persistent = true;
    }
    bool is_persistent() const { return m_persistent; }
    void set_persistent(bool persistent) { m_persistent = persistent; }

    /// Adds the element, in order when a sort procedure is set, and stores its record. 0 when
    /// memory ran out; then nothing has changed and the element is still the caller's.
    int add_item(T element, uint32_t id)
    {
        const int index = place(element, id);
        if (index >= 0)
            push_to_rvd(index);
        return index >= 0;
    }

    /// As `add_item`, but 0 also when the store could not take the record: an element that would
    /// not outlive a restart is not added at all. Nothing has changed then.
    int add_stored_item(T element, uint32_t id)
    {
        const int index = place(element, id);
        if (index < 0)
            return 0;
        if (push_to_rvd(index))
            return 1;
        this->erase_slot(static_cast<uint32_t>(index), source);
        return 0;
    }

    /// Rewrites an element's record. False when the store could not take it, which the debug
    /// history explains; the old record is then intact.
    bool push_to_rvd(int index) const
    {
        if (!m_persistent || !m_serializer || index < 0 || static_cast<uint32_t>(index) >= m_count)
            return true;
        const auto serialize = reinterpret_cast<serializer_t>(quon::find_procedure(m_serializer));
        const entry_t entry = m_slots[index];
        return m_records.write(entry.id, [&](void* buffer, uint32_t* length) {
            return serialize(entry.element, buffer, length);
        });
    }

    /// Removes an entry; an array that owns its elements destroys it and its record too. The
    /// record goes first, then the entry, then the element: killed at any moment, the writer
    /// leaves no entry without its element, and the store never brings back what was removed.
    void del(uint32_t index)
    {
        if (index >= m_count)
            return cli_debug_history("log: Invalid index in array delete");
        if (owns_records())
            m_records.erase(m_slots[index].id);
        this->template erase_and_destroy<N == ARRAY_DELETES>(index, source);
    }

    /// As `del`, but false when the store kept the record: then the element stays, as it would
    /// come back at the next start.
    bool del_stored(uint32_t index)
    {
        if (index >= m_count) {
            cli_debug_history("log: Invalid index in array delete");
            return false;
        }
        if (owns_records() && !m_records.erase(m_slots[index].id))
            return false;
        this->template erase_and_destroy<N == ARRAY_DELETES>(index, source);
        return true;
    }

    /// Adds an element with `add_stored_item` in place of entry `index`, which goes as
    /// `del_stored` removes it. The store takes the new record and forgets the old one in one
    /// step: a kill at any moment leaves the one or the other. False, with nothing changed and the
    /// element still the caller's, when memory ran out or the store could not take the change.
    bool replace_stored(uint32_t index, T element, uint32_t id)
    {
        if (index >= m_count) {
            cli_debug_history("log: Invalid index in array delete");
            return false;
        }
        const uint32_t old_id = m_slots[index].id;
        const int added = place(element, id);
        if (added < 0)
            return false;
        index += static_cast<uint32_t>(added) <= index;
        if (!store_replacing(added, old_id)) {
            this->erase_slot(static_cast<uint32_t>(added), source);
            return false;
        }
        this->template erase_and_destroy<N == ARRAY_DELETES>(index, source);
        return true;
    }

    /// Adds the stored elements of a bound array, each under its own id, without writing to the
    /// store. False when some record could not be taken; its id is still not given out again.
    bool restore()
    {
        if (!m_deserializer)
            return false;
        const auto make = reinterpret_cast<deserializer_t>(quon::find_procedure(m_deserializer));
        bool complete = true;
        const auto take = [&](uint32_t id, const void* image, uint32_t length) {
            m_next_id = std::max(m_next_id, id + 1);
            T element = make(image, length);
            if (element && place(element, id) >= 0)
                return;
            this->template destroy<N == ARRAY_DELETES>(element);
            complete = false;
        };
        return m_records.read_all(take) && complete;
    }

private:
    static constexpr quon::source_t source{"quon/cli_rvd_array", 288};

    bool owns_records() const { return m_persistent && this->ownership() != ARRAY_BORROWS; }

    /// Removes the record of `old_id` and writes the one of entry `index`, all at once.
    bool store_replacing(int index, uint32_t old_id) const
    {
        if (!owns_records())
            return push_to_rvd(index);
        rvd2_transaction_c change(m_records.store);
        return m_records.erase(old_id) && push_to_rvd(index) && change.commit() == 0;
    }

    int place(T element, uint32_t id)
    {
        const uint32_t index =
            this->position_for(element, [](const entry_t& entry) { return entry.element; });
        if (!this->insert_slot({element, id}, index, source))
            return -1;
        m_next_id = std::max(m_next_id, id + 1);
        return static_cast<int>(index);
    }

    uint32_t m_next_id = 1;
    bool m_persistent = false;
    quon::rvd_records_t m_records;
    uint32_t m_serializer = 0;
    uint32_t m_deserializer = 0;
};
