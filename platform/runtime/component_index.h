// The numbers of the components. Token ids hold them, so a name keeps its number for as long as the
// root exists.
#pragma once

#include <cstdint>
#include <string_view>

/// 0 for a name that has no number.
int find_comp_index_from_name(const char* name);
/// Empty for a number that has no name.
const char* find_comp_name_from_index(int index);
/// Gives the name the next number, unless it has one. Only the service user's additions last.
int add_comp_index(std::string_view name);

/// A number made from a component's name alone, the same on every switch.
uint32_t dreft_get_uuid_from_name(std::string_view name);
