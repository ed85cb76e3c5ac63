#include "cli_private/dispatch/vlan_batch.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/log/debug.h"
#include "platform/system/clock.h"
#include "platform/system/config_lock.h"
#include "platform/values/result_codes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <unistd.h>

int vlan_config_batch = 0;
int vlan_config_run = 0;
sem_t* vlan_mutex = nullptr;
int g_xml_vlan_ret = 0;
std::vector<std::string> vlan_config_commands;

namespace {

constexpr int lock_timeout_seconds = 2;
constexpr int lock_tries = 31;

/// The batches of all shells are ordered by a lock on the holder file, which the services make at
/// start. A semaphore stays taken when its holder is killed, so the holder makes the file one byte
/// long: whoever gets the lock and finds the byte inherits the semaphore. Whatever else a process
/// does to the file, a shell waits for the lock no longer than its tries take.
unique_fd_c g_holder;

bool mark_held(bool held)
{
    return ftruncate(g_holder.get(), held ? 1 : 0) == 0;
}

void drop_holder_file()
{
    mark_held(false);
    g_holder.reset();
}

/// One wait for the semaphore, as long as `seconds` take on the platform's clock.
int wait_for_lock(int seconds)
{
    using namespace std::chrono;
    const milliseconds real(cli_poll_timeout(cli_clock_now() + std::chrono::seconds(seconds)));
    const auto end = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()) + real;
    const timespec deadline{static_cast<time_t>(end / 1s), static_cast<long>((end % 1s).count())};
    return sem_timedwait(vlan_mutex, &deadline) == 0 ? 0 : errno;
}

/// Tries for the holder file's lock in waits of `seconds` each, as for the semaphore. False when
/// the tries are used up, or a signal has ended a wait.
bool wait_for_holder_file(int fd, int seconds, int tries)
{
    using namespace std::chrono_literals;
    if (lockf(fd, F_TLOCK, 0) == 0)
        return true;
    for (; tries > 0; --tries) {
        const cli_duration_t deadline = cli_clock_now() + std::chrono::seconds(seconds);
        for (cli_duration_t pause = 200us; cli_clock_now() < deadline;
             pause = std::min<cli_duration_t>(pause * 2, 20ms)) {
            if (!cli_sleep(std::min<cli_duration_t>(pause, deadline - cli_clock_now())))
                return false;
            if (lockf(fd, F_TLOCK, 0) == 0)
                return true;
        }
        CLI_TRACE(trace_bit::general, "wait for the VLAN holder: %d tries left", tries - 1);
    }
    return false;
}

unsigned failures = 0;

void note_result(int result)
{
    if (result != CLI_OK)
        g_xml_vlan_ret = result;
    if (result < CLI_OK || result == CLI_OK_SOME_FAILED)
        ++failures;
}

void run_lines(const vlan_line_runner_t& run)
{
    const scoped_value_c running(vlan_config_run, 1);
    CLI_TRACE(trace_bit::general, "Executing...");
    for (const std::string& line : std::exchange(vlan_config_commands, {})) {
        CLI_TRACE(trace_bit::general, "%s", cli_first_word(line).c_str());
        note_result(run(line.c_str()));
    }
    CLI_TRACE(trace_bit::general, "Done");
}

} // namespace

unsigned cli_vlan_batch_failures()
{
    return failures;
}

int cli_is_vlan_command_batch()
{
    return vlan_config_batch;
}

int cli_is_vlan_command_run()
{
    return !vlan_config_batch || vlan_config_run;
}

int cli_process_vlan_config_entry()
{
    vlan_config_commands.clear();
    vlan_config_batch = 1;
    g_xml_vlan_ret = 0;
    return 0;
}

int cli_process_vlan_config_command(const char* line)
{
    if (cli_is_vlan_command_run())
        return -1;
    CLI_TRACE(trace_bit::general, "saving cmd=%s", cli_first_word(line).c_str());
    vlan_config_commands.emplace_back(line);
    return 0;
}

int cli_process_vlan_config_exit(const vlan_line_runner_t& run)
{
    if (!vlan_config_batch)
        return -1;
    if (vlan_config_run)
        return 0;

    if (vlan_config_commands.empty()) {
        // Nothing to order against other shells.
    } else if (run && cli_lock_vlan_exec(lock_timeout_seconds, lock_tries) == 0) {
        run_lines(run);
        cli_unlock_vlan_exec();
    } else {
        const int error = errno;
        std::printf("Failed to run the commands. Please try again later.\n");
        // Another shell's lines may take that long. Anything else, waiting does not mend.
        if (run && error != ETIMEDOUT)
            std::printf("%% Cannot take the lock of the VLAN commands: %s\n", std::strerror(error));
        note_result(CLI_ERROR);
    }
    vlan_config_batch = 0;
    return 0;
}

int cli_lock_vlan_exec(int timeout_seconds, int tries)
{
    if (vlan_config_run)
        return 0;
    if (!vlan_mutex) {
        errno = ENOENT;
        return -1;
    }
    // With the file open, this process has the semaphore already, and waits like any other.
    const bool was_holder = static_cast<bool>(g_holder);
    if (!was_holder) {
        unique_fd_c file = cli_open_lock_file(CLI_VLAN_HOLDER);
        if (!file) {
            const int error = errno;
            cli_debug_history("sys: Couldn't open the VLAN lock %s", std::strerror(error));
            errno = error;
            return -1;
        }
        if (!wait_for_holder_file(file.get(), timeout_seconds, tries)) {
            errno = ETIMEDOUT;
            return -1;
        }
        g_holder = std::move(file);
        if (lseek(g_holder.get(), 0, SEEK_END) > 0) {
            sem_trywait(vlan_mutex);
            return 0;
        }
        mark_held(true);
    }
    for (; tries > 0; --tries) {
        const int error = wait_for_lock(timeout_seconds);
        CLI_TRACE(trace_bit::general, "wait for the VLAN lock: %d, %d tries", error, tries);
        if (error == 0)
            return 0;
        if (error != ETIMEDOUT)
            break;
    }
    if (!was_holder)
        drop_holder_file();
    errno = ETIMEDOUT;
    return -1;
}

int cli_unlock_vlan_exec()
{
    if (vlan_config_run)
        return 0;
    int value = 0;
    if (!vlan_mutex || sem_getvalue(vlan_mutex, &value) != 0)
        return -1;
    CLI_TRACE(trace_bit::general, "VLAN lock value %d", value);
    const int result = value == 0 ? sem_post(vlan_mutex) : 0;
    drop_holder_file();
    return result;
}
