// Lists of command lines that are kept under a name a user chose: sessions and profiles. Each is a
// file in a directory of the switch, which only its writer can read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A name has letters, digits, '-' and '_' only, so it can never leave its directory.
bool named_lines_is_name(std::string_view name);

/// False for a bad name, or when the line cannot be written.
bool named_lines_append(std::string_view directory, std::string_view name, std::string_view line);
std::vector<std::string> named_lines_read(std::string_view directory, std::string_view name);
