#pragma once

/// Whether a line of any VLAN batch of this process has failed, wholly or for some VLANs. Such a
/// line runs when its mode is left, so the result of no command tells.
bool cli_vlan_line_has_failed();
