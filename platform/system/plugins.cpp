#include "platform/system/plugins.h"

#include "platform/log/debug.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/syserr.h"
#include "platform/values/text.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace {

constexpr char plugin_root[] = "/orva/plugin";

std::set<fs::path> entries_of(const std::string& switch_path, std::error_code& error)
{
    std::set<fs::path> entries;
    for (fs::directory_iterator entry(cli_host_path(switch_path), error), end; entry != end;
         entry.increment(error))
        entries.insert(entry->path());
    return entries;
}

} // namespace

std::string plugin_directory(int id)
{
    return text_format("%s/%d", plugin_root, id);
}

int get_running_plugins(plugin_record_t* records, int* count)
{
    std::error_code error;
    std::map<int, std::string> running;
    for (const fs::path& directory : entries_of(plugin_root, error)) {
        const auto id = text_to_number<int>(directory.filename().native());
        if (const auto name = id ? cli_read_file(directory / "name") : std::nullopt)
            running[*id] = text_trim(*name);
    }

    *count = 0;
    for (const auto& [id, name] : running) {
        if (*count == max_running_plugins)
            break;
        plugin_record_t& record = records[(*count)++] = {};
        set_text_field(record.swid, std::to_string(id));
        set_text_field(record.name, name);
    }
    return error ? syserr_status(error.value()) : 0;
}

int plugin_swid_to_id(const plugin_record_t* record, int* id)
{
    const auto number = text_to_number<int>(get_text_field(record->swid));
    if (!number)
        return syserr_status(EINVAL);
    *id = *number;
    return 0;
}

int dll_open_avail_libs(int id, const plugin_record_t* record)
{
    int opened = 0;
    std::error_code no_libraries;
    for (const fs::path& file : entries_of(plugin_directory(id) + "/lib", no_libraries)) {
        if (file.extension() != ".so")
            continue;
        if (dlopen(file.c_str(), RTLD_LAZY | RTLD_GLOBAL))
            ++opened;
        else
            cli_debug_history("sys: plug-in %.255s: %s", record ? record->name : "", dlerror());
    }
    return opened;
}
