#include "programs/clis/running_db.h"

#include "platform/values/fq.h"

#include <ctime>
#include <utility>

void running_db_c::handle_single_cmd(const char* fq, const char* comment, unsigned crypt,
                                     unsigned force_add, unsigned skip_default_check)
{
    const write_guard_c guard(*get_clis(), m_lock);
    nv_db_c::handle_single_cmd(fq, comment, crypt || get_clis()->encrypt_passwords, force_add,
                               skip_default_check);
    mark_dirty();
}

void running_db_c::record(const std::string& fq, const char* comment, bool crypt)
{
    if (const char* conf = cli_fq_get_conf(fq.c_str()); conf && *conf)
        handle_single_cmd(conf, comment, crypt, 0, 0);
}

void running_db_c::mark_dirty()
{
    // The time of the last change is kept to the second.
    const time_t now = time(nullptr);
    if (std::exchange(m_last_change, now) == now && get_clis()->config_dirty)
        return;
    const write_guard_c guard(*get_clis(), m_lock);
    get_clis()->set_dirty(1);
}
