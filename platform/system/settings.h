#pragma once

// The switch's settings: lines of "NAME = VALUE" in a file under the root, where "#" starts a
// comment line. A process reads the file once.

#include <string_view>

constexpr char CLI_SETTINGS_PATH[] = "/orva/etc/settings";

/// The result is valid until `cli_settings_reload`.
std::string_view cli_setting(std::string_view name, std::string_view otherwise = {});
long cli_setting_number(std::string_view name, long otherwise);
/// "yes", "true", "on" and "1" are true.
bool cli_setting_flag(std::string_view name, bool otherwise);

/// Forgets what was read.
void cli_settings_reload();
/// Changes with each reload, so that what was derived from a setting can be kept until then.
unsigned cli_settings_generation();
