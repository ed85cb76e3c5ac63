#include "platform/system/reader_slots.h"

#include "platform/log/syslog.h"
#include "platform/system/root.h"
#include "platform/system/settings.h"
#include "platform/system/users.h"
#include "platform/values/text.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using word_t = std::atomic<uint32_t>;

/// A process that reads only a few times, as a shell for one line does, is not worth a slot.
constexpr int reads_without_slot = 8;
/// The writer's word: what a writer is about.
enum : uint32_t { no_writer = 0, writer_with_record_lock = 1, writer_without_record_lock = 2 };
/// How long a writer waits for a raised slot before it asks whether its reader still lives.
constexpr long patience_nanoseconds = 20'000'000;
constexpr long default_patience_milliseconds = 2000;
/// For how long a user whose slot was removed is waited for briefly, and how briefly: far longer
/// than any reading takes.
constexpr cli_duration_t short_patience_period = std::chrono::seconds(60);
constexpr cli_duration_t short_patience = std::chrono::milliseconds(20);

size_t page_size()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Another process may cut a slot file short under the writer's mapping, and a read of the page
// would then end the writer with SIGBUS. The pages of such files are listed, and a fault on one
// of them puts a page of zeros in its place: the slot reads as down from then on.
constexpr size_t guarded_capacity = 1024;
std::atomic<uintptr_t> g_guarded_pages[guarded_capacity];
size_t g_guarded_page_size;
struct sigaction g_earlier_bus_action;

void on_bus_error(int signal, siginfo_t* info, void* context)
{
    const uintptr_t page =
        reinterpret_cast<uintptr_t>(info->si_addr) & ~(uintptr_t{g_guarded_page_size} - 1);
    for (const auto& guarded : g_guarded_pages)
        if (page != 0 && guarded.load(std::memory_order_relaxed) == page &&
            mmap(reinterpret_cast<void*>(page), g_guarded_page_size, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
            return;
    if (g_earlier_bus_action.sa_flags & SA_SIGINFO) {
        g_earlier_bus_action.sa_sigaction(signal, info, context);
    } else if (g_earlier_bus_action.sa_handler != SIG_DFL &&
               g_earlier_bus_action.sa_handler != SIG_IGN) {
        g_earlier_bus_action.sa_handler(signal);
    } else {
        // The fault comes again as the instruction is retried, and now ends the process.
        struct sigaction fatal {};
        fatal.sa_handler = SIG_DFL;
        sigaction(SIGBUS, &fatal, nullptr);
    }
}

bool guard_page(const void* memory)
{
    static const bool installed = [] {
        g_guarded_page_size = page_size();
        struct sigaction action {};
        action.sa_sigaction = on_bus_error;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &g_earlier_bus_action) == 0;
    }();
    for (auto& guarded : g_guarded_pages) {
        uintptr_t free = 0;
        if (installed && guarded.compare_exchange_strong(free, reinterpret_cast<uintptr_t>(memory)))
            return true;
    }
    return false;
}

void unguard_page(const void* memory)
{
    for (auto& guarded : g_guarded_pages) {
        uintptr_t page = reinterpret_cast<uintptr_t>(memory);
        if (guarded.compare_exchange_strong(page, 0))
            return;
    }
}

/// Gives a file at least `size` bytes, each with the room to hold it: a word written through a
/// mapping of a hole that the file system has no room for would end the process.
bool has_room(int fd, size_t size)
{
    errno = posix_fallocate(fd, 0, static_cast<off_t>(size));
    return errno == 0;
}

word_t* map_word(int fd, int protection)
{
    void* memory = mmap(nullptr, page_size(), protection, MAP_SHARED, fd, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<word_t*>(memory);
}

void unmap_word(const word_t* word)
{
    if (word)
        munmap(const_cast<word_t*>(word), page_size());
}

/// A file of another process, mapped only where a fault on it cannot end this one.
const word_t* map_guarded_word(int fd)
{
    word_t* word = map_word(fd, PROT_READ);
    if (word && !guard_page(word)) {
        unmap_word(word);
        return nullptr;
    }
    return word;
}

void unmap_guarded_word(const word_t* word)
{
    if (!word)
        return;
    unguard_page(word);
    unmap_word(word);
}

/// Only the service user can write a trustworthy file; in a trustworthy directory only the
/// switch's users can make entries, and each remove only their own.
bool is_trustworthy(const struct stat& status)
{
    const bool others_may_change = S_ISDIR(status.st_mode)
                                       ? !(status.st_mode & S_ISVTX) || (status.st_mode & S_IWOTH)
                                       : (status.st_mode & 022) != 0;
    return cli_is_service_user(status.st_uid) && !others_may_change;
}

void wake(const word_t* word)
{
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void nap()
{
    timespec nap{0, 100'000};
    nanosleep(&nap, nullptr);
}

/// Waits a little while the word holds `raised`; a read-only mapping that the kernel cannot wait
/// on, or a word read from its file, costs a short sleep instead.
void wait_a_while(const word_t* word, uint32_t raised)
{
    timespec patience{0, patience_nanoseconds};
    if (!word || (syscall(SYS_futex, word, FUTEX_WAIT, raised, &patience, nullptr, 0) != 0 &&
                  errno != EAGAIN && errno != EINTR && errno != ETIMEDOUT))
        nap();
}

/// A process that ends normally takes its slots with it; the writer removes those of the others.
void remove_at_exit(const std::string& path)
{
    static auto& paths = *new std::vector<std::pair<pid_t, std::string>>;
    if (paths.empty())
        std::atexit([] {
            for (const auto& [owner, slot] : paths)
                if (owner == getpid())
                    unlink(slot.c_str());
        });
    paths.emplace_back(getpid(), path);
}

timespec coarse_now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

bool operator<(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

bool operator==(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

/// Removes what is no slot, nor one that a reader is making: nobody holds it, and so nobody reads
/// under it. Left there, each would cost every later scan. `fd` is open on it when it is a file.
void remove_unless_held(int directory_fd, const std::string& name, unique_fd_c fd)
{
    struct stat status {};
    if (fd ? flock(fd.get(), LOCK_EX | LOCK_NB) == 0
           : fstatat(directory_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                 !S_ISDIR(status.st_mode))
        unlinkat(directory_fd, name.c_str(), 0);
}

/// A slot by its name, as a regular file: never a pipe or device that would hold up the open.
unique_fd_c open_slot(int directory_fd, const std::string& name, struct stat& status)
{
    unique_fd_c fd(openat(directory_fd, name.c_str(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return unique_fd_c();
    return fd;
}

} // namespace

cli_duration_t cli_lock_patience()
{
    const long milliseconds = cli_setting_number("lock_patience", default_patience_milliseconds);
    return std::chrono::milliseconds(std::max(milliseconds, 0L));
}

reader_slots_c::reader_slots_c(const std::string& lock_path, int lock_fd)
    : m_directory(lock_path + ".readers")
{
    struct stat status {};
    if (fstat(lock_fd, &status) != 0 || !is_trustworthy(status))
        return;
    m_may_write = (fcntl(lock_fd, F_GETFL) & O_ACCMODE) == O_RDWR;
    word_t* page = nullptr;
    if (m_may_write) {
        if (!has_room(lock_fd, page_size()))
            return;
        cli_make_users_directory(m_directory);
        page = map_word(lock_fd, PROT_READ | PROT_WRITE);
    } else if (static_cast<size_t>(status.st_size) >= 3 * sizeof(word_t)) {
        page = map_word(lock_fd, PROT_READ);
    }
    if (page) {
        m_writer_word = page;
        m_evictions = page + 1;
        m_writer_pid = page + 2;
    }
}

reader_slots_c::~reader_slots_c()
{
    if (m_own_word && m_owner == getpid())
        unlink((m_directory + "/" + m_own_name).c_str());
    unmap_word(m_own_word);
    unmap_word(m_writer_word);
    for (const auto& [name, slot] : m_others)
        unmap_guarded_word(slot.word);
}

bool reader_slots_c::enter_reading()
{
    if (!m_writer_word || (!m_own_word && (++m_reads < reads_without_slot || !open_own_slot())))
        return false;
    m_own_word->store(1);
    if (m_writer_word->load() == 0) {
        const uint32_t evictions = m_evictions->load();
        struct stat own {};
        if (evictions == m_evictions_seen)
            return true;
        m_evictions_seen = evictions;
        if (fstat(m_own_fd.get(), &own) == 0 && own.st_nlink > 0)
            return true;
        // A writer took this process for stuck and removed its slot, so no writer waits for it.
        drop_own_slot();
        return false;
    }
    m_own_word->store(0);
    wake(m_own_word);
    return false;
}

void reader_slots_c::leave_reading()
{
    m_own_word->store(0);
    if (m_writer_word->load() != 0)
        wake(m_own_word);
}

bool reader_slots_c::writer_without_record_lock_is_about() const
{
    if (!m_writer_word || m_writer_word->load() != writer_without_record_lock)
        return false;
    // One that died so leaves its word behind.
    const auto writer = static_cast<pid_t>(m_writer_pid->load());
    return writer > 0 && (kill(writer, 0) == 0 || errno == EPERM);
}

void reader_slots_c::wait_for_writer() const
{
    wait_a_while(m_writer_word, writer_without_record_lock);
}

void reader_slots_c::begin_writing(bool holds_record_lock)
{
    if (!m_may_write || !m_writer_word)
        return;
    if (!holds_record_lock)
        m_writer_pid->store(static_cast<uint32_t>(getpid()));
    m_writer_word->store(holds_record_lock ? writer_with_record_lock : writer_without_record_lock);
    rescan_slots_if_changed();
    const cli_duration_t start = cli_clock_now();
    const cli_duration_t deadline = start + cli_lock_patience();
    std::erase_if(m_last_removal, [&](const auto& removal) {
        return start - removal.second > short_patience_period;
    });
    for (auto slot = m_others.begin(); slot != m_others.end();) {
        const bool held_up_before = m_last_removal.contains(slot->second.owner);
        if (wait_for(slot->first, slot->second,
                     held_up_before ? std::min(deadline, start + short_patience) : deadline))
            ++slot;
        else
            slot = (unmap_guarded_word(slot->second.word), m_others.erase(slot));
    }
}

void reader_slots_c::end_writing()
{
    if (!m_may_write || !m_writer_word)
        return;
    m_writer_word->store(no_writer);
    wake(m_writer_word);
}

void reader_slots_c::forget_in_child()
{
    unmap_word(std::exchange(m_own_word, nullptr));
    m_own_fd.reset();
    m_own_name.clear();
    m_tried_own_slot = false;
    m_reads = 0;
}

bool reader_slots_c::open_own_slot()
{
    if (std::exchange(m_tried_own_slot, true))
        return false;
    struct stat status {};
    if (stat(m_directory.c_str(), &status) != 0 || !is_trustworthy(status))
        return false;
    const std::string name = std::to_string(getpid());
    const std::string path = m_directory + "/" + name;
    // A writer that found the slot of a dead process by this number may remove it meanwhile.
    for (int attempt = 0; attempt < 3; ++attempt) {
        unique_fd_c fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
        struct stat opened {};
        struct stat named {};
        if (!fd || fstat(fd.get(), &opened) != 0 || opened.st_uid != geteuid() ||
            !S_ISREG(opened.st_mode) || flock(fd.get(), LOCK_SH) != 0)
            return false;
        if (stat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino)
            continue;
        if (!has_room(fd.get(), sizeof(word_t)) ||
            !(m_own_word = map_word(fd.get(), PROT_READ | PROT_WRITE)))
            return false;
        m_own_word->store(0);
        m_own_fd = std::move(fd);
        m_own_name = name;
        m_owner = getpid();
        m_evictions_seen = m_evictions->load();
        remove_at_exit(path);
        return true;
    }
    return false;
}

void reader_slots_c::drop_own_slot()
{
    m_own_word->store(0);
    unmap_word(std::exchange(m_own_word, nullptr));
    m_own_fd.reset();
    m_own_name.clear();
    m_tried_own_slot = false;
}

void reader_slots_c::rescan_slots_if_changed()
{
    if (!m_directory_fd)
        m_directory_fd.reset(open(m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (!m_directory_fd || fstat(m_directory_fd.get(), &status) != 0 || !is_trustworthy(status))
        return;
    // A change within the clock tick of the last scan leaves the time as it was.
    if (status.st_mtim == m_scanned_mtime && m_scanned_mtime < m_scan_started)
        return;
    m_scan_started = coarse_now();
    if (fstat(m_directory_fd.get(), &status) != 0)
        return;
    m_scanned_mtime = status.st_mtim;

    DIR* directory = opendir(m_directory.c_str());
    if (!directory)
        return;
    std::set<std::string> listed;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == m_own_name)
            continue;
        if (!text_to_number<pid_t>(name)) {
            struct stat status {};
            remove_unless_held(dirfd(directory), name, open_slot(dirfd(directory), name, status));
            continue;
        }
        listed.insert(name);
        const auto known = m_others.find(name);
        if (known != m_others.end() && known->second.inode == entry->d_ino)
            continue;
        if (known != m_others.end())
            unmap_guarded_word(known->second.word);
        m_others.erase(name);
        struct stat opened {};
        unique_fd_c fd = open_slot(dirfd(directory), name, opened);
        if (!fd || static_cast<size_t>(opened.st_size) < sizeof(word_t)) {
            remove_unless_held(dirfd(directory), name, std::move(fd));
            continue;
        }
        // Past as many as can be guarded, a slot is read from its file.
        m_others[name] = {map_guarded_word(fd.get()), opened.st_ino, opened.st_uid};
    }
    closedir(directory);
    for (auto slot = m_others.begin(); slot != m_others.end();) {
        const bool gone = !listed.contains(slot->first) || is_abandoned(slot->first, slot->second);
        if (gone)
            unmap_guarded_word(slot->second.word);
        slot = gone ? m_others.erase(slot) : std::next(slot);
    }
}

uint32_t reader_slots_c::read_word(const std::string& name, const other_slot_t& slot) const
{
    if (slot.word)
        return slot.word->load();
    struct stat status {};
    uint32_t word = 0;
    const unique_fd_c fd = open_slot(m_directory_fd.get(), name, status);
    if (!fd || status.st_ino != slot.inode || pread(fd.get(), &word, sizeof word, 0) != sizeof word)
        return 0;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return word;
}

bool reader_slots_c::wait_for(const std::string& name, other_slot_t& slot, cli_duration_t deadline)
{
    for (uint32_t raised; (raised = read_word(name, slot)) != 0;) {
        if (const cli_duration_t now = cli_clock_now(); now >= deadline) {
            remove_slot(name, slot);
            m_evictions->fetch_add(1);
            const bool noted_before = m_last_removal.contains(slot.owner);
            m_last_removal[slot.owner] = now;
            if (noted_before)
                return false;
            const auto patience =
                std::chrono::duration_cast<std::chrono::milliseconds>(cli_lock_patience());
            cli_syslog(LOG_WARNING,
                       "Process %s has read under %s for more than %lld ms: it is no longer "
                       "waited for",
                       name.c_str(), cli_switch_path(m_directory).c_str(),
                       static_cast<long long>(patience.count()));
            return false;
        }
        wait_a_while(slot.word, raised);
        if (read_word(name, slot) != 0 && is_abandoned(name, slot))
            return false;
    }
    return true;
}

bool reader_slots_c::is_abandoned(const std::string& name, const other_slot_t& slot) const
{
    struct stat status {};
    const unique_fd_c fd = open_slot(m_directory_fd.get(), name, status);
    if (!fd || status.st_ino != slot.inode)
        return true;
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // Removed while held, so that a new process by this number makes a slot of its own.
    unlinkat(m_directory_fd.get(), name.c_str(), 0);
    flock(fd.get(), LOCK_UN);
    return true;
}

void reader_slots_c::remove_slot(const std::string& name, const other_slot_t& slot) const
{
    struct stat status {};
    if (fstatat(m_directory_fd.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        status.st_ino == slot.inode)
        unlinkat(m_directory_fd.get(), name.c_str(), 0);
}
