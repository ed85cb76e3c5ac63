// The interface table of shells that have no daemon to ask.
#include "cli_tirel/interfaces/interface_table.h"

#include <iterator>

interface_table_entry_ g_static_iftbl[static_interface_table_size];

namespace {

using namespace if_format;

// The order decides ties between abbreviations.
// clang-format off
constexpr interface_type_t built_in_types[] = {
    {"fv", if_mask::fv, 2, three_numbers, "Fiber Channel Virtualization interface",
     {{"Module number", 1, 64}, {"DPP number", 1, 8}, {"FV Port number", 1, 16383}}},
    {"fcip", if_mask::fcip, 4, one_number, "fcip interface",
     {{"fcip interface number", 1, 255}}, 8},
    {"iscsi", if_mask::iscsi, 5, two_numbers, "ISCSI interface",
     {{"Slot number", 1, 64}, {"Port number", 1, 64}}},
    {"vlan", if_mask::vlan, 2, one_number, "Vlan interface",
     {{"Vlan interface number", 1, 4094}}},
    {"fc-tunnel", if_mask::fc_tunnel, 3, one_number, "fc-tunnel interface",
     {{"tunnel-id", 1, 255}}, 1},
    {"ethernet-port-channel", if_mask::ethernet_port_channel, 2, one_number | sub_interface,
     "Ethernet Port Channel interface",
     {{"Port Channel number", 1, 4096}, {"Sub-interface number", 1, 4093}}, 4},
    {"ipc", if_mask::ipc, 3, three_numbers, "Internal Port Channel interface",
     {{"Port Channel number", 1, 256}, {"Subtype", 0, 15}, {"Subtype argument", 0, 4095}}},
    {"vsan", if_mask::vsan, 2, one_number, "IPFC VSAN interface",
     {{"VSAN number", 1, 4093}}, 4},
    {"cpp", if_mask::cpp, 3, three_numbers, "Virtualization IPFC interface",
     {{"Module number", 1, 64}, {"Processor number", 1, 1}, {"VSAN id range", 1, 4093}}, 4},
    {"loopback", if_mask::loopback, 2, one_number, "Loopback interface",
     {{"Virtual interface number", 0, 32768}}},
    {"fc", if_mask::fc, 2, two_numbers, "Fiber Channel interface",
     {{"Slot number", 1, 64}, {"Port number", 1, 96}}},
    {"gigabitethernet", if_mask::gigabitethernet, 3, two_numbers | sub_interface,
     "Ethernet interface",
     {{"Slot number", 1, 64}, {"Port number", 1, 8}, {"Sub-Interface number", 1, 4093}}},
    {"mgmt", if_mask::mgmt, 4, one_number, "Management interface",
     {{"Management interface number", 0, 0}}},
    {"sup-fc", if_mask::sup_fc, 6, one_number, "Inband Interface",
     {{"Inband Interface number", 0, 0}}},
    {"fa", if_mask::fa, 2, two_numbers, "FA port interface",
     {{"Slot number", 1, 64}, {"Port number", 1, 16}}},
    {"null", if_mask::null, 3, one_number, "Null interface",
     {{"Null interface number", 0, 0}}},
    {"ethernet", if_mask::ethernet, 3, two_numbers | three_numbers | sub_interface,
     "Ethernet IEEE 802.3z",
     {{"Slot/chassis number", 1, 253},
      {"Port/slot number", 1, 128},
      {"Port number", 1, 64},
      {"Sub-Interface number", 1, 4094}}},
    {"tunnel", if_mask::tunnel, 2, one_number, "Tunnel interface",
     {{"Tunnel interface number", 0, 65535}}},
    {"sup-eth", if_mask::sup_eth, 5, one_number, "Ethernet Inband interface",
     {{"Ethernet Inband interface number", 0, 0}}},
    {"ext", if_mask::ext, 2, one_number, "Fiber Channel interface",
     {{"Port number", 0, 96}}},
    {"bay", if_mask::bay, 2, one_number, "Fiber Channel interface",
     {{"Port number", 0, 96}}},
    {"overlay", if_mask::overlay, 2, one_number, "Overlay interface",
     {{"Overlay interface number", 0, 65503}}},
    {"tunnel-te", if_mask::tunnel_te, 9, one_number, "Traffic Engineering interface",
     {{"Traffic Engineering interface number", 0, 65503}}},
    {"mti", if_mask::mti, 3, one_number, "MVPN Tunnel interface",
     {{"MVPN Tunnel interface number", 0, 65503}}},
    {"vfc", if_mask::vfc, 3, one_number | two_numbers, "Virtual FC interface",
     {{"Virtual interface ID/Slot", 1, 8192}, {"Port/slot number", 1, 127}}},
    {"vfc-port-channel", if_mask::vfc_port_channel, 16, one_number, "Virtual FC interface",
     {{"Virtual interface ID", 1, 4096}}},
    {"pseudowire", if_mask::pseudowire, 2, one_number, "Pseudowire interface",
     {{"Config allowed on only static PWs, range is 1-8192", 1, 200000}}},
    {"vfi", if_mask::vfi, 2, one_number, "VFI interface",
     {{"Use l2vpn vfi context to create and configure VFI's", 1, 200000}}},
    {"glt", if_mask::glt, 3, one_number, "GLT Tunnel interface",
     {{"GLT Tunnel interface number", 0, 65503}}},
    {"bdi", if_mask::bdi, 3, one_number, "bdi interface",
     {{"Bridge Domain interface number", 1, 4094}}},
    {"nve", if_mask::nve, 3, one_number, "nve interface",
     {{"NVE interface number", 1, 4}}},
};
// clang-format on
static_assert(std::size(built_in_types) == static_interface_table_size);

} // namespace

int tirel_get_static_interface_table(interface_table_entry_** table)
{
    fill_interface_rows(built_in_types, g_static_iftbl);
    *table = g_static_iftbl;
    return static_interface_table_size;
}
