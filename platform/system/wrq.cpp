#include "platform/system/wrq.h"

#include "platform/system/files.h"
#include "platform/system/root.h"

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
/// a process's handles on one lock share one descriptor and count their holds.
struct lock_file_t {
    unique_fd_c fd;
    int readers = 0;
    int writers = 0;

    short side() const { return writers > 0 ? F_WRLCK : readers > 0 ? F_RDLCK : F_UNLCK; }

    int change(int& holds, int by)
    {
        if (holds + by < 0)
            return 0;
        const short before = side();
        holds += by;
        struct flock request {};
        request.l_type = side();
        if (side() == before || TEMP_FAILURE_RETRY(fcntl(fd.get(), F_SETLKW, &request)) == 0)
            return 1;
        holds -= by;
        return 0;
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
        if (const auto file = weak.lock())
            file->readers = file->writers = 0;
    g_waiting_threads = 0;
    if (!g_holds_process_lock)
        new (&g_process_lock) std::mutex;
}

[[maybe_unused]] const int g_fork_handler = pthread_atfork(nullptr, nullptr, forget_in_child);

unique_fd_c open_lock_file(const std::string& path)
{
    cli_make_directories(cli_parent_directory(path));
    unique_fd_c fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd)
        return unique_fd_c(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    fchmod(fd.get(), 0644);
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
        file = std::make_shared<lock_file_t>();
        file->fd = open_lock_file(path);
        if (!file->fd)
            return nullptr;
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
    return lock->file->change(lock->file->readers, +1);
}

int wrq_lock_acquire_wrlock(wrq_lock_t* lock)
{
    return lock->file->change(lock->file->writers, +1);
}

int wrq_lock_release_rdlock(wrq_lock_t* lock)
{
    return lock->file->change(lock->file->readers, -1);
}

int wrq_lock_release_wrlock(wrq_lock_t* lock)
{
    return lock->file->change(lock->file->writers, -1);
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
    if (g_waiting_threads.load(std::memory_order_relaxed) == 0)
        return;
    wrq_before_yield();
    std::this_thread::yield();
    wrq_after_yield();
}

void wrq_sched_yield()
{
    wrq_sched_may_yield();
}
