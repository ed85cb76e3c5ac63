#pragma once

// Descriptors and whole files. Paths here are the host's; after a failure errno says why.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

/// Owns a descriptor.
class unique_fd_c {
public:
    unique_fd_c() = default;
    explicit unique_fd_c(int fd) : m_fd(fd) {}
    unique_fd_c(unique_fd_c&& other) noexcept : m_fd(other.release()) {}
    unique_fd_c& operator=(unique_fd_c&& other) noexcept { return reset(other.release()), *this; }
    ~unique_fd_c() { reset(); }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    /// Closes the descriptor, leaving errno alone.
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

bool cli_write_all(int fd, std::string_view bytes);
std::optional<std::string> cli_read_all(int fd);
std::optional<std::string> cli_read_file(const std::string& path);
/// As cli_read_file, for a file that a user names: anything but a regular file is refused at once
/// (EINVAL), where a FIFO without a writer would keep the reader waiting.
std::optional<std::string> cli_read_regular_file(const std::string& path);

/// How a file that a command writes for its user is opened.
enum class cli_private_write_t { replace, append };
/// Opens the file `name` of `directory` (a descriptor, or AT_FDCWD) for what is its user's alone,
/// in a directory that others may write too. A file that is not there is made, readable by this
/// process's user alone. One that is there must be a regular file of this user's: `replace` puts a
/// new file in its place, and `append` writes at its end, when it has no other name. Refused, with
/// errno: another user's file (EPERM), a link (ELOOP), anything but a regular file (EINVAL), a
/// file with another name too (EMLINK).
unique_fd_c cli_open_private_file(int directory, const char* name, cli_private_write_t how);
/// Why cli_open_private_file or cli_read_regular_file refused, for the error it gave; nullptr for
/// any other error.
const char* cli_private_file_refusal(int error);

/// Copies what is left to read of `from` to `to`, a piece at a time.
bool cli_copy_contents(int from, int to);
/// Renames a file, and waits until its new name is on disk.
bool cli_rename_durably(const std::string& from, const std::string& to);
/// What a file is written as beside its own name, before it takes that name: the file's name,
/// this and six characters. What a process killed on the way leaves so is known by it.
constexpr char CLI_STAGED_SUFFIX[] = ".staged-XXXXXX";
/// Writes beside the file, syncs and renames: whatever happens, the file is whole, old or new.
bool cli_replace_file(const std::string& path, std::string_view contents, mode_t mode = 0644);
/// Makes a directory and its missing parents; `mode` is the directory's own, whatever the umask.
bool cli_make_directories(const std::string& path, mode_t mode = 0755);
/// The directory that holds `path`.
std::string cli_parent_directory(const std::string& path);
