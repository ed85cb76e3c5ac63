#include "platform/system/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void unique_fd_c::reset(int fd)
{
    const int error = errno;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
    errno = error;
}

bool cli_write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(fd, bytes.data(), bytes.size()));
        if (written < 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

namespace {

/// What one read takes. It goes straight to the heap: a program may run on a small stack.
constexpr size_t READ_PIECE = 16384;

} // namespace

std::optional<std::string> cli_read_all(int fd)
{
    std::string bytes;
    for (;;) {
        const size_t had = bytes.size();
        bytes.resize(had + READ_PIECE);
        const ssize_t got = TEMP_FAILURE_RETRY(read(fd, bytes.data() + had, READ_PIECE));
        if (got < 0)
            return std::nullopt;
        bytes.resize(had + got);
        if (got == 0)
            return bytes;
    }
}

bool cli_copy_contents(int from, int to)
{
    const std::unique_ptr<char[]> block(new (std::nothrow) char[READ_PIECE]);
    if (!block) {
        errno = ENOMEM;
        return false;
    }
    while (const ssize_t got = TEMP_FAILURE_RETRY(read(from, block.get(), READ_PIECE))) {
        if (got < 0 || !cli_write_all(to, {block.get(), static_cast<size_t>(got)}))
            return false;
    }
    return true;
}

std::optional<std::string> cli_read_file(const std::string& path)
{
    const unique_fd_c file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file ? cli_read_all(file.get()) : std::nullopt;
}

std::optional<std::string> cli_read_regular_file(const std::string& path)
{
    const unique_fd_c file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    return cli_read_all(file.get());
}

namespace {

constexpr mode_t owner_alone = 0600;

/// 0, or why a file that is there may not be written for its user.
int private_file_fault(const struct stat& status)
{
    if (S_ISLNK(status.st_mode))
        return ELOOP;
    if (status.st_uid != geteuid())
        return EPERM;
    return S_ISREG(status.st_mode) ? 0 : EINVAL;
}

unique_fd_c append_to_own(int directory, const char* name)
{
    // Whatever stands at the name now is judged by what was opened, and a FIFO holds up nothing.
    unique_fd_c file(openat(directory, name,
                            O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!file || fstat(file.get(), &status) != 0)
        return {};
    int fault = private_file_fault(status);
    if (fault == 0 && status.st_nlink > 1)
        fault = EMLINK;
    if (fault != 0) {
        errno = fault;
        return {};
    }
    if (fcntl(file.get(), F_SETFL, O_APPEND) != 0)
        return {};
    return file;
}

} // namespace

unique_fd_c cli_open_private_file(int directory, const char* name, cli_private_write_t how)
{
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    // A file that its user removes meanwhile is made once more; one that keeps coming back is not.
    for (int tries = 0; tries < 3; ++tries) {
        if (unique_fd_c made{openat(directory, name, flags, owner_alone)}) {
            if (fchmod(made.get(), owner_alone) != 0) // whatever the umask, whatever ACLs add
                return {};
            return made;
        }
        struct stat status {};
        if (errno != EEXIST || fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return {};
        }
        if (const int fault = private_file_fault(status)) {
            errno = fault;
            return {};
        }
        if (how == cli_private_write_t::append)
            return append_to_own(directory, name);
        if (unlinkat(directory, name, 0) != 0 && errno != ENOENT)
            return {};
    }
    errno = EEXIST;
    return {};
}

const char* cli_private_file_refusal(int error)
{
    switch (error) {
    case EPERM:
        return "is another user's file";
    case ELOOP:
        return "is a link";
    case EINVAL:
        return "is not a regular file";
    case EMLINK:
        return "has another name too";
    default:
        return nullptr;
    }
}

bool cli_rename_durably(const std::string& from, const std::string& to)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        return false;
    // The rename lasts only once the directory is on disk too.
    if (const unique_fd_c directory{open(cli_parent_directory(to).c_str(), O_RDONLY | O_CLOEXEC)})
        fsync(directory.get());
    return true;
}

bool cli_replace_file(const std::string& path, std::string_view contents, mode_t mode)
{
    std::string temporary = path + CLI_STAGED_SUFFIX;
    const unique_fd_c file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        return false;
    if (fchmod(file.get(), mode) != 0 || !cli_write_all(file.get(), contents) ||
        fsync(file.get()) != 0 || !cli_rename_durably(temporary, path)) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool cli_make_directories(const std::string& path, mode_t mode)
{
    int result = mkdir(path.c_str(), mode);
    if (result != 0 && errno == ENOENT && cli_make_directories(cli_parent_directory(path)))
        result = mkdir(path.c_str(), mode);
    if (result == 0)
        return chmod(path.c_str(), mode) == 0;
    struct stat status {};
    return errno == EEXIST && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string cli_parent_directory(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}
