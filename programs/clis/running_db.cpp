#include "programs/clis/running_db.h"

#include "platform/runtime/fq.h"

#include <ctime>
#include <utility>

std::optional<uint8_t> layer_set_by(std::string_view line)
{
    if (line == "switchport")
        return iib_layer::switched;
    if (line == "no switchport")
        return iib_layer::routed;
    return std::nullopt;
}

void running_db_c::handle_single_cmd(const char* fq, const char* comment, unsigned crypt,
                                     unsigned force_add, unsigned skip_default_check)
{
    const write_guard_c guard(*get_clis(), m_lock);
    nv_db_c::handle_single_cmd(fq, comment, crypt || get_clis()->encrypt_passwords, force_add,
                               skip_default_check);
    follow_layer_change(fq);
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

/// Moves an interface's record into the mode of its new layer.
void running_db_c::follow_layer_change(std::string_view fq)
{
    std::string_view parent;
    std::string_view line;
    std::string name;
    const auto layer = cli_fq_split(fq, parent, line) ? layer_set_by(line) : std::nullopt;
    if (!layer || !cli_fq_get_interface(parent, name))
        return;
    if (iib_rec_c* block = get_clis()->iib_cache.get_iib(name.c_str()))
        block->layer_mode = *layer;
    if (nv_rec_c* interface = find_single_cmd(std::string(parent).c_str()))
        interface->update_record(std::string(interface->get_cmd_line()), false);
}
