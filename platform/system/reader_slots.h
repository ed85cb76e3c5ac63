#pragma once

// The memory side of a reader/writer lock, so that reading costs no system call while no writer is
// about.
//
// The writer's word lies at the start of the lock file, which only the switch's service user can
// write. Each reading process has a slot of its own: a small file, written by it alone, in a
// directory beside the lock file that only the switch's users may add to and only its makers may
// remove from. A reader raises its slot and then looks at the writer's word; a writer, once it
// holds the record lock, raises its word and then waits until every other slot is down. One of the
// two always sees the other. A reader that finds the writer about takes the record lock instead,
// and so waits for the writer.
//
// A reader holds a shared flock on its slot for as long as it lives, so the writer can tell the
// slot of a process that died while reading and removes it. A writer waits for readers only so
// long (`cli_lock_patience`): a slot that is still raised then is removed, and its reader, which
// learns that from a count beside the writer's word, makes a new one. For a while after that, the
// writer waits for that user's slots only briefly, so that slots raised anew hold up each write by
// no more than a moment. Whatever another process does
// to its slot file, cutting it short included, the writer reads it as down or raised, never more.

#include "platform/system/clock.h"
#include "platform/system/files.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <sys/types.h>
#include <time.h>

/// How long a writer waits for the readers of a lock: the setting `lock_patience`, in
/// milliseconds, 2000 when it is not set.
cli_duration_t cli_lock_patience();

class reader_slots_c {
public:
    /// `lock_fd` is the lock file, open for writing when this process may write.
    reader_slots_c(const std::string& lock_path, int lock_fd);
    ~reader_slots_c();
    reader_slots_c(const reader_slots_c&) = delete;
    reader_slots_c& operator=(const reader_slots_c&) = delete;

    /// Raises this process's slot. False, with the slot down, when the caller must take the record
    /// lock: a writer is about, there is no trustworthy slot, or the process has read too seldom
    /// yet to make one.
    bool enter_reading();
    void leave_reading();
    /// For a reader that holds the record lock: true while a writer that could not have the record
    /// lock writes all the same. The reader then gives the record lock back and `wait_for_writer`s.
    bool writer_without_record_lock_is_about() const;
    void wait_for_writer() const;

    /// For the writer, with or without the record lock's write side: keeps new slot readers out and
    /// waits for those that read, no longer than the patience.
    void begin_writing(bool holds_record_lock);
    void end_writing();

    /// In a forked child: the slot and the writer's word are the parent's.
    void forget_in_child();

private:
    struct other_slot_t {
        const std::atomic<uint32_t>* word = nullptr; ///< null: read from the file each time
        ino_t inode = 0;
        uid_t owner = 0;
    };

    bool open_own_slot();
    void drop_own_slot();
    void rescan_slots_if_changed();
    uint32_t read_word(const std::string& name, const other_slot_t& slot) const;
    /// False when the slot is gone, or no longer counts.
    bool wait_for(const std::string& name, other_slot_t& slot, cli_duration_t deadline);
    bool is_abandoned(const std::string& name, const other_slot_t& slot) const;
    void remove_slot(const std::string& name, const other_slot_t& slot) const;

    std::string m_directory;
    std::atomic<uint32_t>* m_writer_word = nullptr; ///< mapped for writing by a writer only
    std::atomic<uint32_t>* m_evictions = nullptr;   ///< beside it: slots removed while raised
    std::atomic<uint32_t>* m_writer_pid = nullptr;  ///< and the writer without the record lock
    bool m_may_write = false;
    bool m_tried_own_slot = false;
    int m_reads = 0; ///< before the slot was made
    pid_t m_owner = 0;
    unique_fd_c m_own_fd;
    std::atomic<uint32_t>* m_own_word = nullptr;
    std::string m_own_name;
    uint32_t m_evictions_seen = 0;

    unique_fd_c m_directory_fd;
    timespec m_scanned_mtime{};
    timespec m_scan_started{};
    std::map<std::string, other_slot_t> m_others;
    /// When a slot of each user was last removed for being raised too long.
    std::map<uid_t, cli_duration_t> m_last_removal;
};
