// The commands that turn one configuration into another.
#pragma once

#include <string>
#include <string_view>

class clis_c;

/// Lines to be run from configuration mode; empty when the two configurations are the same. In
/// each mode the removals come first, last line first, and every mode is left by "exit".
std::string config_difference(clis_c& server, std::string_view from, std::string_view to);
