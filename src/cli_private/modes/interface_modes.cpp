// Which mode an interface or a port profile enters.
#include "cli_private/common/switches.h"
#include "cli_private/modes/cli_iib_cache.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "cli_private/modes/interface_queries.h"
#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/interfaces/if_mask.h"
#include "platform/log/debug.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

#include <span>

int g_cmd_switchport = -1;
int g_cmd_eth;

namespace {

// One row of a table that maps the beginning of a name to the path of a mode.
struct named_kind_t {
    std::string_view prefix;
    const char* mode;
    const char* verify_mode = nullptr; // takes its place while lines are not applied
};

// The first prefix that fits decides, so a longer one stands before its own beginning.
constexpr named_kind_t interface_kinds[] = {
    {"tunnel-te", "/exec/configure/if-tunnel-te-range"},
    {"tunnel", "/exec/configure/if-tunnel-gre-range"},
    {"vsan", "/exec/configure/if-vsan"},
    {"fcip", "/exec/configure/if-fcip"},
    {"fc-tunnel", "/exec/configure/if-fc-tunnel"},
    {"fc", "/exec/configure/if-fc"},
    {"bay", "/exec/configure/if-bay"},
    {"ext", "/exec/configure/if-ext"},
    {"sen", "/exec/configure/if-sen"},
    {"acc", "/exec/configure/if-acc"},
    {"iscsi", "/exec/configure/if-iscsi"},
    {"port-channel", "/exec/configure/if-port-channel-range",
     "/exec/configure/if-port-channel-verify"},
    {"cpp", "/exec/configure/if-cpp"},
    {"fv", "/exec/configure/if-fv"},
    {"fa", "/exec/configure/if-fa"},
    {"svc", "/exec/configure/if-svc"},
    {"sup-fc", "/exec/configure/if-sup-fc"},
    {"ipc", "/exec/configure/if-ipc"},
    {"vlan", "/exec/configure/if-vlan-range", "/exec/configure/if-vlan-verify"},
    {"bdi", "/exec/configure/if-bdi-range", "/exec/configure/if-bdi-verify"},
    {"loopback", "/exec/configure/if-loopback"},
    {"mgmt", "/exec/configure/if-mgmt-ether"},
    {"ethernet", "/exec/configure/if-ethernet-all", "/exec/configure/if-ethernet-verify"},
    {"remote-ethernet", "/exec/configure/if-ethernet-all",
     "/exec/configure/if-remote-ether-verify"},
    {"IPStorage", "/exec/configure/if-gig-ether-all", "/exec/configure/if-gig-ether-verify"},
    {"vfc", "/exec/configure/if-vfc", "/exec/configure/if-vfc-verify"},
    {"overlay", "/exec/configure/if-overlay-range"},
    {"shadow-pc", "/exec/configure/if-shadow-pc"},
    {"shadow-fabpc", "/exec/configure/if-shadow-fabpc"},
    {"pseudowire", "/exec/configure/if-pseudowire-range"},
    {"vfi", "/exec/configure/if-vfi-range"},
    {"nve", "/exec/configure/if-nve-range"},
};

// No row has a verify mode, so a profile enters the same mode whether or not lines are applied.
constexpr named_kind_t profile_kinds[] = {
    {"ethernet", "/exec/configure/wpx-eth-all"},
    {"port-channel", "/exec/configure/wpx-port-channel-all"},
    {"loopback", "/exec/configure/wpx-loopback"},
    {"tunnel", "/exec/configure/wpx-tunnel-gre"},
    {"interface-vlan", "/exec/configure/wpx-svi"},
    {"interface-bdi", "/exec/configure/wpx-bdi"},
    {"pseudowire", "/exec/configure/wpx-pseudowire"},
    {"nve", "/exec/configure/wpx-nve"},
};

// Tries the rows in order, ignoring case, and gives null when none fits. "fc-tunnel3" stops at
// "fc-tunnel"; if "fc" stood earlier, it would win instead. The result points into a constant
// table and stays valid.
const named_kind_t* find_kind(std::span<const named_kind_t> kinds, std::string_view name)
{
    for (const auto& kind : kinds)
        if (starts_with_ignoring_case(name, kind.prefix))
            return &kind;
    return nullptr;
}

// Any one of the three switches is enough. It matters twice: get_interface_mode_name then goes by
// the name alone, and mode_by_name prefers the verify mode of a kind that has one.
bool lines_are_not_applied()
{
    return g_cli_verify_mode || g_config_profile_mode || g_maintenance_profile_mode;
}

const char* mode_by_name(const char* name)
{
    if (!name)
        return nullptr;
    const named_kind_t* kind = find_kind(interface_kinds, name);
    if (!kind) {
        std::printf("don't know interface '%s', can't change mode\n", name);
        return nullptr;
    }
    // With such a switch on, "vlan10" enters "/exec/configure/if-vlan-verify" and otherwise
    // "/exec/configure/if-vlan-range". "loopback0" has no verify mode and enters
    // "/exec/configure/if-loopback" either way.
    return kind->verify_mode && lines_are_not_applied() ? kind->verify_mode : kind->mode;
}

interface_traits_t traits_from_manager(const char* name, int quiet)
{
    iib_rec_c block;
    // A name without a key leaves the block at its defaults: mask 0, routed, and not a
    // sub-interface.
    block.init(name);
    const uint64_t mask = block.if_type_mask;
    // The layer mode of a "switchport" command in hand takes precedence, and the current one is
    // then not asked for.
    const uint8_t layer = g_cmd_switchport != -1
                              ? static_cast<uint8_t>(g_cmd_switchport)
                              : cli_get_layermode(name, mask, block.layer_mode, quiet);
    return {.media_mask = mask,
            .interface_type = cli_interface_is_cast_p2p(name, mask, block.cast_type, quiet),
            .layer_mode = layer,
            .member = cli_if_is_member(name, mask),
            .is_sub = block.is_sub != 0};
}

interface_traits_t traits_from_block(const iib_rec_c& block, int quiet)
{
    // Only a point-to-point answer overrides the block. A block marked broadcast (8) becomes 2 on
    // that answer and stays 8 on any other, whereas traits_from_manager takes the answer as it
    // comes.
    const bool point_to_point =
        cli_interface_is_cast_p2p(block.if_name, block.if_type_mask, block.cast_type, quiet) ==
        iib_cast::point_to_point;
    return {.media_mask = block.if_type_mask,
            .interface_type = point_to_point ? uint8_t{iib_cast::point_to_point} : block.cast_type,
            .layer_mode = block.layer_mode,
            .member = block.member != 0,
            .is_sub = block.is_sub != 0};
}

// A wanted interface type of 0 fits every type, while 2 fits only 2. Everything else must be
// equal, the media mask included: sharing some of its bits is not enough.
bool is_mode_for(const mode_c& mode, const interface_traits_t& interface)
{
    const auto& wanted = mode.get_interface_traits();
    return mode.is_interface() && wanted.media_mask == interface.media_mask &&
           (wanted.interface_type == 0 || wanted.interface_type == interface.interface_type) &&
           wanted.is_sub == interface.is_sub && wanted.layer_mode == interface.layer_mode &&
           wanted.member == interface.member;
}

} // namespace

// Chooses between two ways. A single interface is matched by its traits against the modes below
// the configuration mode. A range, a server call without a block, and lines that are not applied
// are decided by the beginning of the name.
const char* mode_tree_c::get_interface_mode_name(const iib_rec_c* block, const char* name,
                                                 int quiet)
{
    // The server may come without a name, because its block can be enough.
    if (!g_cli_context_server && (!name || !*name)) {
        std::printf("no interface name to switch to\n");
        return nullptr;
    }
    const bool is_single = g_cli_context_server ? block != nullptr : !get_cli_is_range(name);
    if (!is_single || lines_are_not_applied())
        return mode_by_name(name);

    // On the server is_single already implies a block, so it can be dereferenced here.
    auto traits =
        g_cli_context_server ? traits_from_block(*block, quiet) : traits_from_manager(name, quiet);
    // This has to precede the search, because is_mode_for compares media masks for equality.
    if (traits.media_mask == if_mask::gigabitethernet && g_cmd_eth)
        traits.media_mask = if_mask::ethernet;

    const mode_c* configure = get_mode(mode_path::configure, 0);
    if (!configure)
        return nullptr;
    // Only a server call can still lack a name here, and it has a block to take one from. The name
    // now serves only the history messages.
    name = name ? name : block->if_name;
    // Only direct sub-modes are looked at, and the first that fits wins. Their order therefore
    // decides between a mode that accepts every interface type and one that asks for a particular
    // type.
    for (const mode_c* mode : configure->get_subs()) {
        if (is_mode_for(*mode, traits)) {
            cli_debug_history("api: %s: found intf mode '%s' for '%s'", __func__,
                              mode->get_fullname(), name);
            return mode->get_fullname();
        }
    }
    cli_debug_history("mod: Couldn't find a mode to auto-change for %s", name);
    return nullptr;
}

const char* mode_tree_c::get_port_profile_mode(const char* profile) const
{
    std::string type;
    if (!profile || !cli_fq_get_profile_type(profile, type))
        return nullptr;
    const named_kind_t* kind = find_kind(profile_kinds, type);
    // An unknown type gives null without a message, unlike an unknown interface name. The path
    // comes from the table and so outlives the local `type`.
    return kind ? kind->mode : nullptr;
}
