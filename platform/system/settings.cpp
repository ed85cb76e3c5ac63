/*
 * Looks settings up in a map that one read of the file fills and that is kept between calls. A
 * reload only raises a counter; the next lookup sees that it has changed and reads the file again.
 */
#include "platform/system/settings.h"

#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <map>

namespace {

using settings_t = std::map<std::string, std::string, std::less<>>;

unsigned g_generation = 1;

settings_t read_settings()
{
    settings_t settings;
    const std::string text = cli_read_file(cli_host_path(CLI_SETTINGS_PATH)).value_or("");
    for (const std::string_view line : text_split(text, "\n")) {
        const size_t equals = line.find('=');
        // A repeated name keeps its last value, and only the first equals sign divides: "a = b=c"
        // gives "b=c".
        if (equals != std::string_view::npos && !text_trim(line).starts_with('#'))
            settings[std::string(text_trim(line.substr(0, equals)))] =
                text_trim(line.substr(equals + 1));
    }
    return settings;
}

} // namespace

std::string_view cli_setting(std::string_view name, std::string_view otherwise)
{
    // Never destroyed, so views handed out do not dangle during static destruction at exit.
    static settings_t& settings = *new settings_t;
    static unsigned read_at = 0;
    if (std::exchange(read_at, g_generation) != g_generation)
        settings = read_settings();
    const auto found = settings.find(name);
    return found == settings.end() ? otherwise : found->second;
}

long cli_setting_number(std::string_view name, long otherwise)
{
    return text_to_number<long>(cli_setting(name)).value_or(otherwise);
}

bool cli_setting_flag(std::string_view name, bool otherwise)
{
    const std::string_view value = cli_setting(name);
    if (value.empty())
        return otherwise;
    // Other non-empty text, "YES" included, is false whatever the default.
    return value == "yes" || value == "true" || value == "on" || value == "1";
}

void cli_settings_reload()
{
    ++g_generation;
}

unsigned cli_settings_generation()
{
    return g_generation;
}
