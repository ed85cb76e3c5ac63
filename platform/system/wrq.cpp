#include "platform/system/wrq.h"

#include "platform/log/syslog.h"
#include "platform/system/files.h"
#include "platform/system/reader_slots.h"
#include "platform/system/root.h"
#include "platform/system/users.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A record lock belongs to the process, and closing any descriptor of its file ends it. So all of
/// a process's handles on one lock share one descriptor and count their holds. A read is announced
/// in memory while no writer is about, and takes the record lock only when one is.
struct lock_file_t {
    lock_file_t(const std::string& lock_path, unique_fd_c file)
        : path(lock_path), fd(std::move(file)), slots(path, fd.get())
    {
    }

    std::string path;
    unique_fd_c fd;
    reader_slots_c slots;
    int readers = 0;
    int writers = 0;
    bool reading_in_memory = false;
    bool held_up = false; ///< the last write went on without the record lock

    short side() const
    {
        return writers > 0 ? F_WRLCK : readers > 0 && !reading_in_memory ? F_RDLCK : F_UNLCK;
    }

    int acquire_read()
    {
        if (readers++ > 0 || writers > 0)
            return 1;
        for (;;) {
            if ((reading_in_memory = slots.enter_reading()))
                return 1;
            if (!record_side(F_UNLCK))
                return --readers, 0;
            if (!slots.writer_without_record_lock_is_about())
                return 1;
            // A writer that could not have the record lock writes without it; its word still
            // keeps readers out.
            give_back_read_side();
            slots.wait_for_writer();
        }
    }

    int release_read()
    {
        if (readers == 0)
            return 0;
        if (--readers > 0)
            return 1;
        if (std::exchange(reading_in_memory, false)) {
            slots.leave_reading();
            return 1;
        }
        return record_side(writers > 0 ? F_WRLCK : F_RDLCK) ? 1 : (++readers, 0);
    }

    int acquire_write()
    {
        if (writers > 0)
            return ++writers, 1;
        const short before = side();
        ++writers;
        if (!take_write_side(before))
            return --writers, 0;
        slots.begin_writing(!held_up);
        return 1;
    }

    int release_write()
    {
        if (writers == 0)
            return 0;
        if (--writers > 0)
            return 1;
        slots.end_writing();
        return record_side(F_WRLCK) ? 1 : (++writers, 0);
    }

    /// Puts the record lock on the side that the holds now ask for.
    bool record_side(short before) const
    {
        struct flock request {};
        request.l_type = side();
        return side() == before || TEMP_FAILURE_RETRY(fcntl(fd.get(), F_SETLKW, &request)) == 0;
    }

    void give_back_read_side() const
    {
        struct flock request {};
        request.l_type = F_UNLCK;
        fcntl(fd.get(), F_SETLK, &request);
    }

    /// The record lock's write side, for as long as the readers' patience. A reader that holds its
    /// read side for longer, as only one that means harm does, is not waited for: the writer goes
    /// on without it, and its word keeps the other readers out.
    bool take_write_side(short before)
    {
        struct flock request {};
        request.l_type = F_WRLCK;
        if (before == F_WRLCK)
            return true;
        // Once held up, the writer does not wait as long again until it has had the lock.
        constexpr cli_duration_t while_held_up = std::chrono::milliseconds(50);
        const cli_duration_t deadline =
            cli_clock_now() +
            (held_up ? std::min(cli_lock_patience(), while_held_up) : cli_lock_patience());
        for (cli_duration_t pause = std::chrono::microseconds(20);;
             pause = std::min<cli_duration_t>(pause * 2, std::chrono::milliseconds(5))) {
            if (fcntl(fd.get(), F_SETLK, &request) == 0) {
                held_up = false;
                return true;
            }
            if (errno != EAGAIN && errno != EACCES && errno != EINTR)
                return false;
            if (cli_clock_now() >= deadline)
                break;
            cli_sleep(pause);
        }
        struct flock holder {};
        holder.l_type = F_WRLCK;
        if (fcntl(fd.get(), F_GETLK, &holder) != 0)
            holder.l_pid = 0;
        if (!std::exchange(held_up, true))
            cli_syslog(LOG_WARNING, "Process %d holds the lock %s: writing without it",
                       static_cast<int>(holder.l_pid), cli_switch_path(path).c_str());
        return true;
    }
};

auto& lock_files()
{
    static auto& files = *new std::map<std::string, std::weak_ptr<lock_file_t>>;
    return files;
}

std::mutex g_process_lock;
std::atomic<int> g_waiting_threads;
thread_local bool g_holds_process_lock;
thread_local int g_yield_depth;
thread_local bool g_yielded;

void forget_in_child()
{
    for (const auto& [path, weak] : lock_files())
        if (const auto file = weak.lock()) {
            file->readers = file->writers = 0;
            file->reading_in_memory = false;
            file->slots.forget_in_child();
        }
    g_waiting_threads = 0;
    if (!g_holds_process_lock)
        new (&g_process_lock) std::mutex;
}

[[maybe_unused]] const int g_fork_handler = pthread_atfork(nullptr, nullptr, forget_in_child);

unique_fd_c open_lock_file(const std::string& path)
{
    cli_make_directories(cli_parent_directory(path));
    // Only the switch's users may read it, and so hold its read side.
    unique_fd_c fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0640));
    if (!fd)
        return unique_fd_c(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    cli_share_with_users(fd.get(), 0640);
    return fd;
}

} // namespace

struct wrq_lock_t_ {
    std::shared_ptr<lock_file_t> file;
};

void wrq_lock_attr_init(wrq_lock_attr_t* attributes)
{
    *attributes = {};
}

wrq_lock_t* wrq_create_rwsem_lock(const wrq_lock_attr_t*, int lock_class)
{
    const std::string path = cli_host_path("/var/run/lock." + std::to_string(lock_class));
    std::shared_ptr<lock_file_t> file = lock_files()[path].lock();
    if (!file) {
        unique_fd_c fd = open_lock_file(path);
        if (!fd)
            return nullptr;
        file = std::make_shared<lock_file_t>(path, std::move(fd));
        lock_files()[path] = file;
    }
    return new wrq_lock_t{file};
}

void wrq_destroy_lock(wrq_lock_t* lock)
{
    delete lock;
}

int wrq_lock_acquire_rdlock(wrq_lock_t* lock)
{
    return lock->file->acquire_read();
}

int wrq_lock_acquire_wrlock(wrq_lock_t* lock)
{
    return lock->file->acquire_write();
}

int wrq_lock_release_rdlock(wrq_lock_t* lock)
{
    return lock->file->release_read();
}

int wrq_lock_release_wrlock(wrq_lock_t* lock)
{
    return lock->file->release_write();
}

void wrq_proc_attr_init(wrq_proc_attr_t* attributes)
{
    attributes->cooperative = true;
}

int wrq_init_proc(const wrq_proc_attr_t* attributes)
{
    if (attributes && attributes->cooperative)
        wrq_acquire_process_lock();
    return attributes != nullptr;
}

void wrq_acquire_process_lock()
{
    if (g_holds_process_lock)
        return;
    ++g_waiting_threads;
    g_process_lock.lock();
    --g_waiting_threads;
    g_holds_process_lock = true;
}

void wrq_release_process_lock()
{
    if (std::exchange(g_holds_process_lock, false))
        g_process_lock.unlock();
}

void wrq_before_yield()
{
    if (g_yield_depth++ == 0) {
        g_yielded = g_holds_process_lock;
        wrq_release_process_lock();
    }
}

void wrq_after_yield()
{
    if (g_yield_depth > 0 && --g_yield_depth == 0 && g_yielded)
        wrq_acquire_process_lock();
}

void wrq_sched_may_yield()
{
    const int waiting = g_waiting_threads.load(std::memory_order_acquire);
    if (waiting == 0)
        return;
    const bool held = g_holds_process_lock;
    wrq_before_yield();
    // A mutex is not fair: a thread that gives it up and takes it straight back can keep a waiting
    // one out for ever. So it waits, for a while, until one of them has had its turn.
    const bool handed_over = held && !g_holds_process_lock;
    for (int tries = 0; tries < 1000; ++tries) {
        std::this_thread::yield();
        if (!handed_over || g_waiting_threads.load(std::memory_order_acquire) < waiting)
            break;
    }
    wrq_after_yield();
}

void wrq_sched_yield()
{
    wrq_sched_may_yield();
}
