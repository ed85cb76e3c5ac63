#include "cli_tparser/process/ending_watch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int ending_signals[] = {SIGHUP, SIGTERM};
/// A copy keeps one file of its own at a time; a few more leave room.
constexpr size_t most_marked_files = 4;

struct marked_file_t {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = "";
};

// What the handler reads, where it can find it.
marked_file_t g_marked[most_marked_files];
std::atomic<pid_t> g_program{0};
std::atomic<int> g_ended{0};
std::atomic<pid_t> g_watcher{0};
struct sigaction g_before[std::size(ending_signals)];
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

/// Only the main thread begins and ends watches.
int g_depth = 0;

sigset_t ending_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : ending_signals)
        sigaddset(&set, signal);
    return set;
}

size_t index_of(int signal)
{
    return static_cast<size_t>(
        std::find(std::begin(ending_signals), std::end(ending_signals), signal) -
        std::begin(ending_signals));
}

bool is_ignored(const struct sigaction& action)
{
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

void take_default_course(int signal)
{
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigaction(signal, &default_action, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
}

void take_usual_course(int signal, siginfo_t* info, void* context)
{
    const struct sigaction& before = g_before[index_of(signal)];
    if (before.sa_flags & SA_SIGINFO)
        before.sa_sigaction(signal, info, context);
    else if (before.sa_handler != SIG_DFL)
        before.sa_handler(signal);
    else
        take_default_course(signal);
}

void on_ending(int signal, siginfo_t* info, void* context)
{
    const int error = errno;
    // A child that has not started its program yet ends as the program would.
    if (getpid() != g_watcher) {
        take_default_course(signal);
        errno = error;
        return;
    }
    g_ended = signal;
    if (const pid_t program = g_program; program > 0)
        kill(program, SIGTERM);
    for (marked_file_t& file : g_marked)
        if (file.used)
            unlink(file.path);
    take_usual_course(signal, info, context);
    errno = error;
}

} // namespace

clic_ending_watch_c::clic_ending_watch_c()
{
    if (g_depth++ > 0)
        return;
    g_ended = 0;
    g_program = 0;
    g_watcher = getpid();
    for (size_t i = 0; i < std::size(ending_signals); ++i) {
        sigaction(ending_signals[i], nullptr, &g_before[i]);
        if (is_ignored(g_before[i]))
            continue;
        struct sigaction watching {};
        watching.sa_sigaction = on_ending;
        watching.sa_flags = SA_SIGINFO | (g_before[i].sa_flags & SA_RESTART);
        watching.sa_mask = ending_set();
        sigaction(ending_signals[i], &watching, nullptr);
    }
}

clic_ending_watch_c::~clic_ending_watch_c()
{
    if (--g_depth > 0)
        return;
    for (size_t i = 0; i < std::size(ending_signals); ++i)
        sigaction(ending_signals[i], &g_before[i], nullptr);
    g_program = 0;
}

void clic_ending_watch_c::follow(pid_t program) const
{
    g_program = program;
    // The handler that noted the signal may have looked for a program before there was one.
    if (program > 0 && g_ended)
        kill(program, SIGTERM);
}

clic_ending_signals_held_c::clic_ending_signals_held_c()
{
    const sigset_t set = ending_set();
    pthread_sigmask(SIG_BLOCK, &set, &m_mask);
}

clic_ending_signals_held_c::~clic_ending_signals_held_c()
{
    pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
}

bool clic_mark_file_for_ending(const std::string& host_path)
{
    if (host_path.size() >= PATH_MAX)
        return false;
    for (marked_file_t& file : g_marked) {
        if (file.used)
            continue;
        std::memcpy(file.path, host_path.c_str(), host_path.size() + 1);
        file.used = true;
        return true;
    }
    return false;
}

void clic_unmark_file_for_ending(const std::string& host_path)
{
    for (marked_file_t& file : g_marked)
        if (file.used && host_path == file.path) {
            file.used = false;
            return;
        }
}

bool clic_tie_to_parent(pid_t parent)
{
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (const int signal : ending_signals)
        if (struct sigaction current{};
            sigaction(signal, nullptr, &current) == 0 && !is_ignored(current))
            sigaction(signal, &default_action, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    return getppid() == parent;
}
