#include "platform/system/reader_slots.h"

#include "platform/system/root.h"
#include "platform/values/text.h"

#include <cerrno>
#include <climits>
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

constexpr mode_t EVERYONES = 01777;
/// A process that reads only a few times, as a shell for one line does, is not worth a slot.
constexpr int reads_without_slot = 8;
/// How long a writer waits for a raised slot before it asks whether its reader still lives.
constexpr long patience_nanoseconds = 20'000'000;

size_t page_size()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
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

/// Only the service user can write a trustworthy file, or remove another's entry from a directory.
bool is_trustworthy(const struct stat& status)
{
    const bool others_may_change =
        S_ISDIR(status.st_mode) ? !(status.st_mode & S_ISVTX) : (status.st_mode & 022) != 0;
    return cli_is_service_user(status.st_uid) && !others_may_change;
}

void wake(const word_t* word)
{
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

/// Waits a little while the word is raised; a read-only mapping that the kernel cannot wait on
/// costs a short sleep instead.
void wait_a_while(const word_t* word)
{
    timespec patience{0, patience_nanoseconds};
    if (syscall(SYS_futex, word, FUTEX_WAIT, 1, &patience, nullptr, 0) != 0 && errno != EAGAIN &&
        errno != EINTR && errno != ETIMEDOUT) {
        timespec nap{0, 100'000};
        nanosleep(&nap, nullptr);
    }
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

} // namespace

reader_slots_c::reader_slots_c(const std::string& lock_path, int lock_fd)
    : m_directory(lock_path + ".readers")
{
    struct stat status {};
    if (fstat(lock_fd, &status) != 0 || !is_trustworthy(status))
        return;
    m_may_write = (fcntl(lock_fd, F_GETFL) & O_ACCMODE) == O_RDWR;
    if (m_may_write) {
        if (static_cast<size_t>(status.st_size) < sizeof(word_t) &&
            ftruncate(lock_fd, static_cast<off_t>(page_size())) != 0)
            return;
        cli_make_directories(m_directory, EVERYONES);
        m_writer_word = map_word(lock_fd, PROT_READ | PROT_WRITE);
    } else if (static_cast<size_t>(status.st_size) >= sizeof(word_t)) {
        m_writer_word = map_word(lock_fd, PROT_READ);
    }
}

reader_slots_c::~reader_slots_c()
{
    if (m_own_word && m_owner == getpid())
        unlink((m_directory + "/" + m_own_name).c_str());
    unmap_word(m_own_word);
    unmap_word(m_writer_word);
    for (const auto& [name, slot] : m_others)
        unmap_word(slot.word);
}

bool reader_slots_c::enter_reading()
{
    if (!m_writer_word || (!m_own_word && (++m_reads < reads_without_slot || !open_own_slot())))
        return false;
    m_own_word->store(1);
    if (m_writer_word->load() == 0)
        return true;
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

void reader_slots_c::begin_writing()
{
    if (!m_may_write || !m_writer_word)
        return;
    m_writer_word->store(1);
    rescan_slots_if_changed();
    for (auto slot = m_others.begin(); slot != m_others.end();) {
        wait_for(slot->first, slot->second);
        slot = slot->second.word ? std::next(slot) : m_others.erase(slot);
    }
}

void reader_slots_c::end_writing()
{
    if (m_may_write && m_writer_word)
        m_writer_word->store(0);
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
        if (ftruncate(fd.get(), sizeof(word_t)) != 0 ||
            !(m_own_word = map_word(fd.get(), PROT_READ | PROT_WRITE)))
            return false;
        m_own_word->store(0);
        m_own_fd = std::move(fd);
        m_own_name = name;
        m_owner = getpid();
        remove_at_exit(path);
        return true;
    }
    return false;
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
        if (!text_to_number<pid_t>(name) || name == m_own_name)
            continue;
        listed.insert(name);
        const auto known = m_others.find(name);
        if (known != m_others.end() && known->second.inode == entry->d_ino)
            continue;
        if (known != m_others.end())
            unmap_word(known->second.word);
        other_slot_t slot;
        slot.fd.reset(openat(dirfd(directory), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        struct stat opened {};
        if (!slot.fd || fstat(slot.fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            static_cast<size_t>(opened.st_size) < sizeof(word_t) ||
            !(slot.word = map_word(slot.fd.get(), PROT_READ))) {
            m_others.erase(name);
            continue;
        }
        slot.inode = opened.st_ino;
        m_others[name] = std::move(slot);
    }
    closedir(directory);
    for (auto slot = m_others.begin(); slot != m_others.end();) {
        const bool gone = !listed.contains(slot->first) || is_abandoned(slot->first, slot->second);
        if (gone)
            unmap_word(slot->second.word);
        slot = gone ? m_others.erase(slot) : std::next(slot);
    }
}

void reader_slots_c::wait_for(const std::string& name, other_slot_t& slot)
{
    while (slot.word->load() != 0) {
        wait_a_while(slot.word);
        if (slot.word->load() != 0 && is_abandoned(name, slot)) {
            unmap_word(std::exchange(slot.word, nullptr));
            return;
        }
    }
}

bool reader_slots_c::is_abandoned(const std::string& name, const other_slot_t& slot) const
{
    if (flock(slot.fd.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // Removed while held, so that a new process by this number makes a slot of its own.
    unlinkat(m_directory_fd.get(), name.c_str(), 0);
    flock(slot.fd.get(), LOCK_UN);
    return true;
}
