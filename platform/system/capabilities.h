// What this switch has. Each answer comes from the setting named beside it.
#pragma once

#include <cstdint>

/// Whether the switch can be divided into device contexts: "device_contexts", true by default.
bool platform_supports_kvu();

/// The device context of this process: $SYSMGR_KVU_ID, else the default context.
constexpr uint32_t DEFAULT_KVU = 1;
uint32_t sysmgr_kvu_get();

/// Whether this is the "tarn" family, whose media numbers differ: "platform_tarn", false by
/// default.
bool cli_is_platform_tarn();

/// The chassis family, 0 when it is unknown: "chassis_family", 3 by default.
int pdb_get_chassis_family();

/// File systems that are not on every switch: "has_slot0", "has_slot1", "has_usb" and
/// "has_modflash", all true by default.
bool if_platform_has_slot0();
bool if_platform_has_slot1();
bool if_platform_has_usb();
bool if_modflash_available();
