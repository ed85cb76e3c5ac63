// Alias maps: names that stand for a list of values.
#pragma once

#include "platform/memory/malloc.h"
#include "platform/values/string.h"
#include "quon/cli_array.h"

class alias_map_c : public malloc_c {
public:
    explicit alias_map_c(const char* map_name) : name(map_name) {}

    string_c name;
    string_array_c values;
    int privilege = 15; ///< the level that a user needs
    int first_flag = 0; ///< the two flags of the alias-definition file
    int second_flag = 0;
};

/// The maps, which it owns, in the byte order of their names. Add only through add_map_item.
class alias_map_ptrs_c : public array<alias_map_c*, 1> {
public:
    static int compare(const alias_map_c* a, const alias_map_c* b);

    /// Finds the map of exactly this name.
    bool find_map(const char* name, alias_map_c*& map);

    /// Finds the first map from `index` on whose name begins with `prefix` (null: any), ignoring
    /// case, and stores its index. Call again with the index plus one for the next.
    bool find_partial_match(const char* prefix, int& index, alias_map_c*& map);

    /// Appends a value to the map of this name, which is made if need be. Null without memory.
    alias_map_c* add_map_item(const char* name, const char* value);
    void del_map_item(const char* name, const char* value);
    void del_map(const char* name);

private:
    /// The position of the first map whose name is not below `name`.
    unsigned lower_bound(const char* name);
    alias_map_c* map_at(unsigned position, const char* name);
};
