#pragma once

// The lock and scheduling service.

/// A handle on the switch's reader/writer lock of one class. The lock works between processes, is
/// released when its holder dies, and is not inherited by a forked child. One process may take it
/// repeatedly, through any of its handles; it does not order that process's threads.
struct wrq_lock_t_;
using wrq_lock_t = wrq_lock_t_;

struct wrq_lock_attr_t {
    unsigned owner;
    unsigned flags;
};

void wrq_lock_attr_init(wrq_lock_attr_t* attributes);
/// Null on failure. `attributes` may be null.
wrq_lock_t* wrq_create_rwsem_lock(const wrq_lock_attr_t* attributes, int lock_class);
void wrq_destroy_lock(wrq_lock_t* lock);

// 1 on success. Only the switch's service user can take the write side.
int wrq_lock_acquire_rdlock(wrq_lock_t* lock);
int wrq_lock_acquire_wrlock(wrq_lock_t* lock);
int wrq_lock_release_rdlock(wrq_lock_t* lock);
int wrq_lock_release_wrlock(wrq_lock_t* lock);

struct wrq_proc_attr_t {
    bool cooperative; ///< the process's threads take turns by the process lock
};

void wrq_proc_attr_init(wrq_proc_attr_t* attributes);
/// The calling thread takes the process lock. 1 on success.
int wrq_init_proc(const wrq_proc_attr_t* attributes);

/// The process lock lets one thread at a time into the library. Taking it when held, and releasing
/// it when not, do nothing.
void wrq_acquire_process_lock();
void wrq_release_process_lock();
/// Around a blocking call: other threads may run in between.
void wrq_before_yield();
void wrq_after_yield();
/// Lets a waiting thread run; costs one load when none waits.
void wrq_sched_may_yield();
void wrq_sched_yield();
