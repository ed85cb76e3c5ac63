#pragma once

#include <string>

class fixed_string_c;

/// Holds the lock of a configuration file for the length of one operation. A lock that the session
/// held before stays held afterwards.
class file_lock_c {
public:
    file_lock_c() = default;
    ~file_lock_c() { unlock(); }
    file_lock_c(const file_lock_c&) = delete;
    file_lock_c& operator=(const file_lock_c&) = delete;

    /// Non-zero when locked; else the two texts say who holds the lock and since when.
    int lock(const char* file, const char* owner, fixed_string_c& holder, fixed_string_c& since);
    /// 0 when the lock could not be released.
    int unlock();

private:
    bool m_locked = false;
    std::string m_file;
};
