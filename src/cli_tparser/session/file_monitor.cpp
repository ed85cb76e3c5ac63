#include "cli_tparser/session/file_monitor.h"

#include "cli_private/tokens/runtime/process_tokens.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/session/clic_syslog.h"
#include "platform/system/root.h"
#include "platform/system/thread.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

#include <cerrno>
#include <ctime>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void trace(const char* format, ...) CLI_PRINTF(1, 2);
void trace(const char* format, ...)
{
    if (!cli_debug_monitor)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

std::string last_change_of(const char* path)
{
    struct stat status;
    char text[32];
    if (stat(cli_host_path(path).c_str(), &status) != 0 || !ctime_r(&status.st_mtime, text))
        return "unknown";
    return std::string(text_trim(text));
}

} // namespace

file_mon_c::file_mon_c(const char* name, const char* path, const char* command)
{
    m_name = name;
    m_path = path;
    m_command = command;
}

pid_t file_mon_c::start()
{
    trace("cli: starting %s\n", name());
    const pid_t pid = clic_g.invoke_in_background(m_command.c_str());
    if (pid <= 0) {
        std::printf("%% Unable to execute %s\n", m_command.c_str());
        m_pid = 0;
        m_state = file_mon_state_t::failed;
        return -1;
    }
    m_pid = pid;
    m_state = file_mon_state_t::running;
    if (!tamber_pthread_create("file_mon_thread", [pid] { file_mon_handler(pid); }))
        trace("cli: error creating thread for pid %ld\n", static_cast<long>(pid));
    return pid;
}

void file_mon_c::stop()
{
    if (m_state != file_mon_state_t::running)
        return;
    trace("cli: stopping %s\n", name());
    m_state = file_mon_state_t::stopping;
    ::kill(m_pid, SIGKILL);
}

void file_mon_c::kill(unsigned remove)
{
    if (m_pid > 0) {
        trace("cli: killing %s pid %d\n", name(), m_pid);
        m_state = file_mon_state_t::killed;
        ::kill(m_pid, SIGKILL);
    } else if (remove) {
        clic_g.monitors.del(name());
    }
}

void file_mon_handler(pid_t pid)
{
    if (pid < 1)
        return;
    // The program is not reaped until the list is ours, so an id in the list is never a stranger's.
    siginfo_t end;
    while (waitid(P_PID, static_cast<id_t>(pid), &end, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    wrq_acquire_process_lock();
    const pid_t reaped = waitpid(pid, nullptr, WNOHANG);
    trace("cli: file_mon_handler: waitpid rc %d pid %ld\n", reaped, static_cast<long>(pid));
    clic_g.monitors.del(pid);
    wrq_release_process_lock();
}

file_mon_c* file_mon_ptrs_c::add(const char* name, const char* path, const char* command)
{
    std::unique_ptr<file_mon_c> monitor(new (std::nothrow) file_mon_c(name, path, command));
    if (!monitor || !array::add(monitor.get())) {
        CLI_ERROR_NO_MEMORY_LEFT();
        return nullptr;
    }
    cli_add_dynamic_item_with_pid(FILE_MONITOR_TOKEN, name, getpid());
    return monitor.release();
}

file_mon_c* file_mon_ptrs_c::find(const char* name) const
{
    for (file_mon_c* monitor : *this)
        if (monitor->m_name == name)
            return monitor;
    return nullptr;
}

file_mon_c* file_mon_ptrs_c::find(pid_t pid) const
{
    for (file_mon_c* monitor : *this)
        if (monitor->m_pid == pid)
            return monitor;
    return nullptr;
}

uint32_t file_mon_ptrs_c::count(const char* name) const
{
    return static_cast<uint32_t>(std::count_if(
        begin(), end(), [&](const file_mon_c* monitor) { return monitor->m_name == name; }));
}

void file_mon_ptrs_c::drop(const file_mon_c* monitor)
{
    trace("cli: deleting %s\n", monitor->name());
    if (count(monitor->name()) == 1)
        cli_del_dynamic_item_with_pid(FILE_MONITOR_TOKEN, monitor->name(), getpid());
    array::del(static_cast<uint32_t>(std::find(begin(), end(), monitor) - begin()));
}

void file_mon_ptrs_c::del(pid_t pid)
{
    trace("cli: file_mon_ptrs_c: del by pid %d\n", pid);
    file_mon_c* monitor = find(pid);
    if (!monitor)
        return;
    if (monitor->m_state == file_mon_state_t::stopping) {
        monitor->m_pid = 0;
        monitor->m_state = file_mon_state_t::stopped;
        return;
    }
    if (monitor->m_state != file_mon_state_t::killed)
        CLI_SYSLOG(msg_error_CLIC_FILE_MONITOR, monitor->name(),
                   static_cast<int>(monitor->m_state));
    drop(monitor);
}

void file_mon_ptrs_c::del(const char* name)
{
    file_mon_c* monitor = find(name);
    if (monitor && monitor->m_state == file_mon_state_t::stopping) {
        monitor->m_pid = 0;
        monitor->m_state = file_mon_state_t::stopped;
    } else if (monitor) {
        drop(monitor);
    }
}

void file_mon_ptrs_c::stop_all()
{
    for (file_mon_c* monitor : *this)
        monitor->stop();
}

void file_mon_ptrs_c::restart_all()
{
    for (file_mon_c* monitor : *this) {
        if (monitor->m_state == file_mon_state_t::running ||
            monitor->m_state == file_mon_state_t::killed)
            continue;
        const pid_t pid = monitor->start();
        trace("cli: restart_all: fullpath %s new pid %d\n", monitor->path(), pid);
    }
}

void file_mon_ptrs_c::kill_all()
{
    while (count() > 0) {
        file_mon_c* first = *begin();
        first->kill(0);
        drop(first);
    }
}

void file_mon_ptrs_c::display(_cli_data_t* data, unsigned detail) const
{
    // Printing may let a waiting thread change the list.
    std::string text;
    for (const file_mon_c* monitor : *this)
        text += text_format("monitor start \"%s\" (Last changed %s)\n",
                            detail ? monitor->path() : monitor->name(),
                            last_change_of(monitor->path()).c_str());
    cli_cmd_printf(data, "%s", text.c_str());
}
