#include "cli_private/grammar/cli_alias_map.h"

#include "cli_private/common/text_util.h"

int alias_map_ptrs_c::compare(const alias_map_c* a, const alias_map_c* b)
{
    return std::strcmp(a->name.c_str(), b->name.c_str());
}

unsigned alias_map_ptrs_c::lower_bound(const char* name)
{
    const auto is_below = [name](const alias_map_c* map) { return map->name.view() < name; };
    return std::partition_point(begin(), end(), is_below) - begin();
}

alias_map_c* alias_map_ptrs_c::map_at(unsigned position, const char* name)
{
    return position < count() && (*this)[position]->name == name ? (*this)[position] : nullptr;
}

bool alias_map_ptrs_c::find_map(const char* name, alias_map_c*& map)
{
    alias_map_c* found = name ? map_at(lower_bound(name), name) : nullptr;
    if (found)
        map = found;
    return found != nullptr;
}

bool alias_map_ptrs_c::find_partial_match(const char* prefix, int& index, alias_map_c*& map)
{
    for (unsigned position = std::max(index, 0); position < count(); ++position) {
        if (!prefix || tok_strstri((*this)[position]->name.c_str(), prefix, nullptr)) {
            index = static_cast<int>(position);
            map = (*this)[position];
            return true;
        }
    }
    return false;
}

alias_map_c* alias_map_ptrs_c::add_map_item(const char* name, const char* value)
{
    const unsigned position = lower_bound(name);
    if (alias_map_c* map = map_at(position, name))
        return map->values.add(value) ? map : nullptr;

    auto* map = new (this, cli_mem_type_t::alias_map) alias_map_c(name);
    if (map && map->name == name && map->values.add(value) && insert(map, position))
        return map;
    delete map;
    CLI_WARN_NO_MEMORY();
    return nullptr;
}

void alias_map_ptrs_c::del_map_item(const char* name, const char* value)
{
    if (alias_map_c* map = map_at(lower_bound(name), name))
        map->values.del(std::string_view(value));
}

void alias_map_ptrs_c::del_map(const char* name)
{
    if (const unsigned position = lower_bound(name); map_at(position, name))
        del(position);
}
