// The files that a session watches, each through a program in the background that prints to the
// terminal. A thread waits for each program; like any caller it holds the process lock here.
#pragma once

#include "platform/values/string.h"
#include "quon/cli_array.h"

#include <sys/types.h>

struct _cli_data_t;

/// The token that offers the names of the monitors.
constexpr char FILE_MONITOR_TOKEN[] = "<file-monitor-names>";

enum class file_mon_state_t {
    added,
    running,
    stopping, ///< on request; its program has not ended yet
    stopped,
    killed,
    failed, ///< its program could not be started
};

/// One monitor of the list of `clic_g`.
class file_mon_c {
public:
    file_mon_c(const char* name, const char* path, const char* command);

    const char* name() const { return m_name.c_str(); }
    const char* path() const { return m_path.c_str(); } ///< the switch's
    pid_t pid() const { return m_pid; }                 ///< 0 without a program
    file_mon_state_t state() const { return m_state; }

    /// The program's process id, or -1 after a message.
    pid_t start();
    /// Ends the program and keeps the monitor.
    void stop();
    /// Ends the program, after which the monitor leaves the list. One without a program is
    /// destroyed at once if `remove` is set.
    void kill(unsigned remove);

private:
    friend class file_mon_ptrs_c;

    string_c m_name;
    string_c m_path;
    pid_t m_pid = 0;
    fixed_string_c m_command;
    file_mon_state_t m_state = file_mon_state_t::added;
};

class file_mon_ptrs_c : private array<file_mon_c*, ARRAY_DELETES> {
public:
    /// Appends a monitor without starting it; null when memory ran out.
    file_mon_c* add(const char* name, const char* path, const char* command);
    file_mon_c* find(const char* name) const;
    file_mon_c* find(pid_t pid) const;
    using array::count;
    uint32_t count(const char* name) const;

    /// Takes note that a program has ended.
    void del(pid_t pid);
    /// Drops the first monitor of that name, unless it is being stopped.
    void del(const char* name);

    void stop_all();
    /// Starts the monitors that are neither running nor killed.
    void restart_all();
    void kill_all();

    /// A line for each monitor; with `detail` it has the whole path.
    void display(_cli_data_t* data, unsigned detail) const;

private:
    void drop(const file_mon_c* monitor);
};

/// The body of the thread that waits for a monitor's program.
void file_mon_handler(pid_t pid);
