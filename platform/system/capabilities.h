// What this switch has. Each answer comes from the settings and is read once in a process.
#pragma once

/// Whether the switch can be divided into device contexts. True by default.
bool platform_supports_kvu();

/// Whether this is the modular chassis family, whose media numbers differ. False by default.
bool cli_is_platform_tarn();

/// Removable and module file systems. All are present by default.
bool if_platform_has_slot0();
bool if_platform_has_slot1();
bool if_platform_has_usb();
bool if_modflash_available();
