// A configuration handler applies its command and returns CLI_OK, upon which the server records the
// line, or refuses it with cli_cmd_error. The arguments of the commands that entered its modes come
// with it, labelled "MODE:LABEL".

#include "demo.h"

#include "cli_tirel/daemon/requests.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/system/syserr.h"

namespace {

/// An argument as text; empty for the "no" form, which restores the default.
std::string setting(const _cli_data_t* data, const char* label)
{
    const tlv_c* argument = data->args.find(label);
    // A missing argument gives empty text too, so callers can't tell it from the "no" form.
    return argument && !cli_noed(data) ? argument->to_string() : "";
}

// Callers pass the default that the field starts with, so "no" brings back the initial state.
int number_setting(const _cli_data_t* data, const char* label, int default_value)
{
    return cli_noed(data) ? default_value : data->args.integer_or(label, default_value);
}

/// The shells take the name in their prompts from their daemon. 0, or the status of its refusal.
int announce_hostname(const std::string& name)
{
    const zeq_binding_c daemon(ZEQ_SAP_ANY, "demo");
    return qeld_store_hostname(daemon.get(), name.c_str());
}

int hostname(demo_t& demo, _cli_data_t* data)
{
    // The default comes from a fresh demo_t, because the empty text that setting gives for "no"
    // would be no name at all.
    const std::string name = cli_noed(data) ? demo_t().hostname : setting(data, "<name>");
    // The daemon is asked before the state changes, so a refusal leaves the old name in place.
    if (const int status = announce_hostname(name))
        return cli_cmd_error(data, "The shell daemon did not take the name: %s",
                             syserr2str(status));
    demo.hostname = name;
    return CLI_OK;
}

// Setting a password for a known user replaces the hash. Removing an unknown user is an error,
// unlike removing an unknown access list or VLAN, which succeeds quietly.
int username(demo_t& demo, _cli_data_t* data)
{
    const char* name = data->args.string_or("<name>");
    if (!cli_noed(data))
        demo.password_hashes[name] = setting(data, "<password>");
    else if (demo.password_hashes.erase(name) == 0)
        return cli_cmd_error(data, "There is no user %s", name);
    return CLI_OK;
}

int peer_key(demo_t& demo, _cli_data_t* data)
{
    demo.peer_key = setting(data, "<key>");
    return CLI_OK;
}

// Giving the command again for an existing list keeps its rules, since try_emplace changes nothing
// when the name is there.
int access_list(demo_t& demo, _cli_data_t* data)
{
    const char* name = data->args.string_or("<list>");
    if (cli_noed(data))
        demo.access_lists.erase(name);
    else
        demo.access_lists.try_emplace(name);
    return CLI_OK;
}

int access_rule(demo_t& demo, _cli_data_t* data)
{
    const tlv_c* network = data->args.find("<network>");
    if (!network)
        return CLI_ERROR_INVALID_ARG;
    // This text is the rule's identity. Both forms of the command build it the same way, which is
    // how "no" finds the rule to remove.
    const std::string rule =
        (cli_is_set(data, "permit") ? "permit " : "deny ") + network->to_string();
    // The list's name comes from the command that entered the mode. A list that isn't there yet is
    // created here.
    access_list_t& list = demo.access_lists[data->args.string_or("/exec/configure:<list>")];
    if (!cli_noed(data)) {
        // A repeated rule fails to emplace, so it keeps its place and uses up no position.
        // Positions are not reused: after rules at 0 and 1, removing the first and giving it again
        // puts it at 2, behind the other.
        if (list.positions.emplace(rule, list.next_position).second)
            list.rules.emplace(list.next_position++, rule);
    } else if (const auto found = list.positions.extract(rule)) {
        // The extracted node has already left `positions` and still holds the position, which is
        // the key in `rules`. The two maps must change together, or a removed rule would still be
        // shown or could not be given again.
        list.rules.erase(found.mapped());
    }
    return CLI_OK;
}

// Creating a VLAN that exists keeps its name.
int vlan(demo_t& demo, _cli_data_t* data)
{
    for (const int id : vlans_in(data, "<vlan-id-create-delete>")) {
        if (cli_noed(data))
            demo.vlan_names.erase(id);
        else
            demo.vlan_names.try_emplace(id);
    }
    return CLI_OK;
}

// Every VLAN of the mode gets the same name. The "no" form empties the name but keeps the VLAN,
// which show_vlan then prints with a dash.
int vlan_name(demo_t& demo, _cli_data_t* data)
{
    for (const int id : vlans_in(data, "/exec/configure:<vlan-id-create-delete>"))
        demo.vlan_names[id] = setting(data, "<name>");
    return CLI_OK;
}

int interface(demo_t& demo, _cli_data_t* data)
{
    for (const uint32_t index : interfaces_in(data, "<interface>")) {
        // The first refusal ends the loop; interfaces before it keep their change.
        if (const int status = cli_noed(data) ? im_delete_if(index) : im_create_if(index))
            return cli_cmd_error(data, "Cannot configure %s: %s", if_index_name(index).c_str(),
                                 syserr2str(status));
        // Settings go only once the interface manager has deleted the interface. Creating one adds
        // no entry here: for_interfaces adds it with the first setting, and show_interface falls
        // back on defaults until then.
        if (cli_noed(data))
            demo.interfaces.erase(index);
    }
    return CLI_OK;
}

using interface_change_t = int(_cli_data_t* data, uint32_t index, interface_t& interface);

/// Makes a handler of a change to one interface.
template <interface_change_t Change>
int for_interfaces(demo_t& demo, _cli_data_t* data)
{
    // The lookup adds an entry with defaults when the interface has none, even if the change is
    // then refused. A result other than CLI_OK stops the loop and becomes the handler's own.
    for (const uint32_t index : interfaces_in(data, "/exec/configure:<interface>"))
        if (const int result = Change(data, index, demo.interfaces[index]); result != CLI_OK)
            return result;
    return CLI_OK;
}

int description(_cli_data_t* data, uint32_t, interface_t& interface)
{
    interface.description = setting(data, "<text>");
    return CLI_OK;
}

int shutdown(_cli_data_t* data, uint32_t, interface_t& interface)
{
    interface.shut_down = !cli_noed(data);
    return CLI_OK;
}

int address(_cli_data_t* data, uint32_t, interface_t& interface)
{
    interface.address = setting(data, "<address>");
    return CLI_OK;
}

int access_vlan(_cli_data_t* data, uint32_t, interface_t& interface)
{
    interface.access_vlan = number_setting(data, "<vlan>", interface_t().access_vlan);
    return CLI_OK;
}

int switchport(_cli_data_t* data, uint32_t index, interface_t& interface)
{
    const bool switched = !cli_noed(data);
    // The interface manager goes first, so that `switched` changes only when the layer really did.
    if (im_set_if_layermode(index, switched ? im_layer_switched : im_layer_routed) != 0)
        return cli_cmd_error(data, "Cannot change the layer of %s", if_index_name(index).c_str());
    interface.switched = switched;
    return CLI_OK;
}

/// What a port holds of its layer; null for nothing. A port channel's member has no commands of a
/// layer, so it could not take back what it held.
const char* layer_setting_of(const interface_t& interface)
{
    // An address is reported before an access VLAN when the port holds both. An access VLAN set to
    // its default counts as nothing held.
    if (!interface.address.empty())
        return "address";
    return interface.access_vlan != interface_t().access_vlan ? "access VLAN" : nullptr;
}

// The checks run from local to remote: the kind of port, then the settings it holds, and the port
// channel manager last. The group is stored only after the manager has accepted it.
int channel_group(_cli_data_t* data, uint32_t index, interface_t& interface)
{
    const std::string name = if_index_name(index);
    // Group 0 stands for no port channel, as in a fresh interface_t. Group 5 looks up
    // "port-channel5", while the "no" form passes channel 0 to the manager.
    const int group = number_setting(data, "<group>", 0);
    const uint32_t channel = group ? if_index_from_name("port-channel" + std::to_string(group)) : 0;
    if (!name.starts_with("ethernet"))
        return cli_cmd_error(data, "%s cannot be in a port channel", name.c_str());
    const char* layer_setting = layer_setting_of(interface);
    // Held settings block joining only; a port can leave its group whatever it holds.
    if (group != 0 && layer_setting)
        return cli_cmd_error(data, "Remove the %s of %s first", layer_setting, name.c_str());
    if (pcm_set_pc_for_port(index, channel) != 0)
        return cli_cmd_error(data, "%s cannot be in a port channel", name.c_str());
    interface.channel_group = group;
    return CLI_OK;
}

constexpr int DEFAULT_LENGTH = 24;

/// `prefix` is that of the labels of the command that names the line.
std::string line_name(const _cli_data_t* data, const std::string& prefix)
{
    if (cli_is_set(data, prefix + "vty"))
        return "vty " + std::to_string(data->args.integer_or(prefix + "<line>"));
    return cli_is_set(data, prefix + "aux") ? "aux" : "console";
}

// Entering a known line again keeps its length; a new one starts with the default.
int line(demo_t& demo, _cli_data_t* data)
{
    if (cli_noed(data))
        demo.line_lengths.erase(line_name(data, ""));
    else
        demo.line_lengths.try_emplace(line_name(data, ""), DEFAULT_LENGTH);
    return CLI_OK;
}

// The "no" form stores the default instead of erasing the entry, so the line stays in the output
// of show_line.
int line_length(demo_t& demo, _cli_data_t* data)
{
    demo.line_lengths[line_name(data, "/exec/configure:")] =
        number_setting(data, "<rows>", DEFAULT_LENGTH);
    return CLI_OK;
}

} // namespace

// Each registration keeps the address of `demo` as its context, so `demo` must outlive the command
// loop. A refusal of the hostname is ignored here and does not stop the start.
void register_config_commands(demo_t& demo)
{
    // The daemon remembers a name that was never saved; the configuration is what counts.
    announce_hostname(demo.hostname);

    register_command<hostname>("demo_hostname", demo);
    register_command<username>("demo_username", demo);
    register_command<peer_key>("demo_peer_key", demo);
    register_command<access_list>("demo_access_list", demo);
    register_command<access_rule>("demo_access_rule", demo);
    register_command<vlan>("demo_vlan", demo);
    register_command<vlan_name>("demo_vlan_name", demo);
    register_command<interface>("_cli_im_interface_cmd", demo);
    register_command<for_interfaces<description>>("demo_description", demo);
    register_command<for_interfaces<shutdown>>("demo_config_if_shut", demo);
    register_command<for_interfaces<address>>("demo_address", demo);
    register_command<for_interfaces<access_vlan>>("demo_access_vlan", demo);
    register_command<for_interfaces<switchport>>("demo_switchport", demo);
    register_command<for_interfaces<channel_group>>("demo_channel_group", demo);
    register_command<line>("demo_line", demo);
    register_command<line_length>("demo_line_length", demo);
}
