#include "cli_tparser/session/file_lock.h"

#include "platform/system/config_lock.h"

int file_lock_c::lock(const char* file, const char* owner, fixed_string_c& holder,
                      fixed_string_c& since)
{
    unlock();
    const bool held_before = cli_holds_config_file_lock(file);
    const int result = cli_lock_config_file(file, owner, holder, since);
    m_locked = result != 0 && !held_before;
    m_file = file;
    return result;
}

int file_lock_c::unlock()
{
    if (m_locked && !cli_unlock_config_file(m_file.c_str()))
        return 0;
    m_locked = false;
    return 1;
}
