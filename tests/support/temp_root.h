#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

/// A switch's root of its own for one test: current while it lives, removed afterwards. It has the
/// usual directories, and /orva/bin leads to the built programs.
class temp_root_c {
public:
    /// `length` pads the root's path to at least that many characters.
    explicit temp_root_c(size_t length = 0);
    ~temp_root_c();
    temp_root_c(const temp_root_c&) = delete;
    temp_root_c& operator=(const temp_root_c&) = delete;

    // These take the switch's paths. A missing file reads as empty.
    void write(std::string_view path, std::string_view contents, mode_t mode = 0644) const;
    std::string read(std::string_view path) const;
    bool exists(std::string_view path) const;

    /// A folder of the host's beside the root, removed with it, that holds the file "secret" with
    /// `contents`: somewhere no path of the switch may lead.
    std::filesystem::path outside(std::string_view contents) const;
    /// Replaces the switch's `path` by a link to `target` in one rename, as a user can while a
    /// command has the file open.
    void swap_for_link(std::string_view path, const std::filesystem::path& target) const;

    /// Adds a line to the settings, for this process and those it starts.
    void set(std::string_view name, std::string_view value) const;

private:
    std::string m_top;
    pid_t m_owner;
    std::string m_previous_root;
};

/// The host's path of a built program, and of a file below tests/.
std::string program_path(std::string_view name);
std::string test_data_path(std::string_view relative);
/// The files below tests/`relative` that end in `extension`, in the order of their names.
std::vector<std::filesystem::path> test_data_files(std::string_view relative,
                                                   std::string_view extension);

/// True when an event of the debug history contains `text`.
bool history_has(std::string_view text);

/// A forked child that runs `body` and exits with its result; killed if it outlives this object.
class child_process_c {
public:
    explicit child_process_c(const std::function<int()>& body);
    ~child_process_c() { kill(); }
    child_process_c(const child_process_c&) = delete;
    child_process_c& operator=(const child_process_c&) = delete;

    pid_t pid() const { return m_pid; }
    /// The exit code, or 128 plus the signal.
    int wait();
    /// The same, or -1 when it has not ended within `patience`; it is then still running.
    int wait(std::chrono::milliseconds patience);
    void kill();

private:
    pid_t m_pid;
};
