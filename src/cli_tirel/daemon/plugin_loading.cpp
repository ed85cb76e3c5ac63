#include "cli_tirel/daemon/notifications.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/system/plugins.h"
#include "platform/system/syserr.h"
#include "platform/values/text.h"

#include <dlfcn.h>

namespace {

using load_callback_t = void(int id, const plugin_record_t* record, const char* directory);

std::vector<plugin_record_t> running_plugins()
{
    std::vector<plugin_record_t> records(max_running_plugins);
    int count = 0;
    records.resize(get_running_plugins(records.data(), &count) == 0 ? count : 0);
    return records;
}

// The Ethernet plug-in brings the interface manager's database with it.
void attach_interface_database(const std::vector<plugin_record_t>& plugins)
{
    const auto name_of = [](const plugin_record_t& plugin) { return get_text_field(plugin.name); };
    if (std::ranges::count(plugins, "eth_plugin", name_of) == 0)
        return;
    if (const int status = im_ext_sbcr_init(0, 0, "cli"))
        std::printf("cli: Could not initialize shared database client, rc=0x%x [%s]\n",
                    static_cast<unsigned>(status), syserr2str(status));
}

} // namespace

int load_libs(int plugin_id, const plugin_record_t* record)
{
    dll_open_avail_libs(plugin_id, record);
    if (void* callback = dlsym(RTLD_DEFAULT, "plugincb_apps_load_init"))
        reinterpret_cast<load_callback_t*>(callback)(plugin_id, record,
                                                     plugin_directory(plugin_id).c_str());
    attach_interface_database(running_plugins());
    return 0;
}

int qel_handle_all_scopes_started(zeq_ref_t)
{
    const std::vector<plugin_record_t> plugins = running_plugins();
    for (const plugin_record_t& plugin : plugins)
        if (int id = 0; plugin_swid_to_id(&plugin, &id) == 0)
            load_libs(id, &plugin);
    attach_interface_database(plugins);
    return 0;
}
