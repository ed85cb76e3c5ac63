#include "cli_private/grammar/cli_token_data.h"

#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/command_token_data.h"

reference_count_lock_c::reference_count_lock_c(token_type_t type, token_data_c& data)
    : m_data(&data), m_type(type)
{
    ++data.use_count;
}

reference_count_lock_c::~reference_count_lock_c()
{
    clip_token_data_release(m_type, m_data);
}

bool enum_token_data_c::add_enum(const char* label, int value, const char* item_help,
                                 bool is_hidden)
{
    if (std::ranges::any_of(items, [&](const enum_item_c* item) { return item->label == label; }))
        return false;
    auto* item =
        new (this, cli_mem_type_t::token_data) enum_item_c(label, value, item_help, is_hidden);
    if (item && item->label == label && items.add(item))
        return true;
    delete item;
    CLI_WARN_NO_MEMORY();
    return false;
}

bool command_token_data_c::is_target(const char* name) const
{
    return !name || !*name || component == name || notifiees.has_string(name);
}
