/*
 * Compares modification times and copies or appends files, with each switch path mapped to a host
 * path before use. Copy and append share one routine that differs only in how the target is opened
 * and whether it is emptied.
 */
#include "cli_private/common/file_util.h"

#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// To the nanosecond: a script changes a file within the second that made it.
std::pair<time_t, long> modification_time(const std::string& path)
{
    // A file that can't be examined yields zero times, so two missing files compare as unchanged.
    struct stat status {};
    if (stat(cli_host_path(path).c_str(), &status) != 0)
        return {};
    return {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

int transfer(const char* from, const char* to, bool append)
{
    const unique_fd_c source(open(cli_host_path(from).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat source_status {};
    if (!source || fstat(source.get(), &source_status) != 0 || S_ISDIR(source_status.st_mode))
        return 0;

    // Opened without O_TRUNC, because the check below for source and target being one file has to
    // run before any content is lost.
    unique_fd_c target(open(cli_host_path(to).c_str(),
                            O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0), 0666));
    struct stat target_status {};
    if (!target || fstat(target.get(), &target_status) != 0)
        return 0;
    // Onto itself, a copy would empty the file and an append would never end.
    if (target_status.st_dev == source_status.st_dev &&
        target_status.st_ino == source_status.st_ino)
        return 0;
    // Only a regular file is emptied; ftruncate would fail on a device or pipe and stop the copy.
    if (!append && S_ISREG(target_status.st_mode) && ftruncate(target.get(), 0) != 0)
        return 0;

    char block[4096];
    // Zero from `read` ends the loop at end of file. An error returns 0 with the blocks written so
    // far left in the target.
    while (const ssize_t got = TEMP_FAILURE_RETRY(read(source.get(), block, sizeof block))) {
        if (got < 0 || !cli_write_all(target.get(), {block, static_cast<size_t>(got)}))
            return 0;
        wrq_sched_may_yield();
    }
    // Closing can still report a failed write, so its result counts. `release` gives up ownership
    // first, which keeps the destructor from closing the descriptor again.
    return close(target.release()) == 0;
}

} // namespace

int cli_is_file_changed(const char* name)
{
    return modification_time(text_format("/bootflash/routing-sw/config/.%s.orig", name)) !=
           modification_time(text_format("/bootflash/routing-sw/config/%s", name));
}

int cli_copy(const char* from, const char* to)
{
    return transfer(from, to, false);
}

int cli_append(const char* to, const char* from)
{
    return transfer(from, to, true);
}
