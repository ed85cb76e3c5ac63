// The routing contexts (VRFs) of the switch: "default", then those of the setting "vrfs".
#pragma once

/// Reads the list; a second call does nothing.
void l3vm_api_init();
void l3vm_api_close();

/// Counted from 1; 0 for a name that is not in the list.
long l3vm_get_context_id(const char* vrf);
