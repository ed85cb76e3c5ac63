// What a handler prints streams to the user's shell, through its pipes and its pager.

#include "demo.h"

#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"

namespace {

int show_hostname(demo_t& demo, _cli_data_t* data)
{
    cli_cmd_printf(data, "%s\n", demo.hostname.c_str());
    return CLI_OK;
}

int show_interface(demo_t& demo, _cli_data_t* data)
{
    const bool all = !cli_is_set(data, "<interface>");
    for (const uint32_t index : all ? im_all_interfaces() : interfaces_in(data, "<interface>")) {
        const interface_t& interface = demo.interfaces[index];
        cli_cmd_printf(data, "%s is %s, %s\n", if_index_name(index).c_str(),
                       interface.shut_down ? "down" : "up",
                       interface.switched ? "switched" : "routed");
        if (!interface.description.empty())
            cli_cmd_printf(data, "  Description: %s\n", interface.description.c_str());
        if (!interface.address.empty())
            cli_cmd_printf(data, "  Address: %s\n", interface.address.c_str());
        if (interface.switched)
            cli_cmd_printf(data, "  Access VLAN: %d\n", interface.access_vlan);
        if (interface.channel_group != 0)
            cli_cmd_printf(data, "  Member of port-channel%d\n", interface.channel_group);
    }
    return CLI_OK;
}

int show_vlan(demo_t& demo, _cli_data_t* data)
{
    const std::vector<int> wanted = vlans_in(data, "<vlans>");
    cli_cmd_printf(data, "VLAN  Name\n");
    for (const auto& [id, name] : demo.vlan_names)
        if (wanted.empty() || std::ranges::binary_search(wanted, id))
            cli_cmd_printf(data, "%-4d  %s\n", id, name.empty() ? "-" : name.c_str());
    return CLI_OK;
}

int show_line(demo_t& demo, _cli_data_t* data)
{
    for (const auto& [name, length] : demo.line_lengths)
        cli_cmd_printf(data, "%s: %d rows\n", name.c_str(), length);
    return CLI_OK;
}

int show_users(demo_t& demo, _cli_data_t* data)
{
    for (const auto& [name, hash] : demo.password_hashes)
        cli_cmd_printf(data, "%s\n", name.c_str());
    return CLI_OK;
}

int show_access_list(demo_t& demo, _cli_data_t* data)
{
    const char* wanted = data->args.string_or("<list>", nullptr);
    if (wanted && !demo.access_lists.contains(wanted))
        return cli_cmd_error(data, "There is no access list %s", wanted);
    for (const auto& [name, list] : demo.access_lists) {
        if (wanted && name != wanted)
            continue;
        cli_cmd_printf(data, "Access list %s\n", name.c_str());
        for (const auto& [position, rule] : list.rules)
            cli_cmd_printf(data, "  %s\n", rule.c_str());
    }
    return CLI_OK;
}

/// A slow command finds out that its user has gone when it flushes.
int count_seconds(demo_t&, _cli_data_t* data)
{
    const int seconds = data->args.integer_or("<seconds>");
    for (int second = 1; second <= seconds; ++second) {
        cli_sleep(std::chrono::seconds(1));
        cli_cmd_printf(data, "%d\n", second);
        if (cli_flush(data) < 0)
            return CLI_ERROR_INTERRUPTED;
    }
    return CLI_OK;
}

} // namespace

void register_show_commands(demo_t& demo)
{
    register_command<show_hostname>("demo_show_hostname", demo);
    register_command<show_interface>("demo_show_interface", demo);
    register_command<show_vlan>("demo_show_vlan", demo);
    register_command<show_line>("demo_show_line", demo);
    register_command<show_users>("demo_show_users", demo);
    register_command<show_access_list>("demo_show_access_list", demo);
    register_command<count_seconds>("demo_wait", demo);
}
