/*
 * Answers questions about the switch from named settings, each with a default and asked for again
 * at each call. The device context comes from the environment instead and is read once.
 */
#include "platform/system/capabilities.h"

#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <cstdlib>

bool platform_supports_kvu()
{
    return cli_setting_flag("device_contexts", true);
}

uint32_t sysmgr_kvu_get()
{
    // A process never moves to another context, and every VLAN word asks.
    static const uint32_t context = [] {
        const char* text = std::getenv("SYSMGR_KVU_ID");
        // An unset variable, or one that isn't a number, gives the default context. Changing it
        // after the first call has no effect.
        return text_to_number<uint32_t>(text ? text : "").value_or(DEFAULT_KVU);
    }();
    return context;
}

bool cli_is_platform_tarn()
{
    return cli_setting_flag("platform_tarn", false);
}

bool if_platform_has_slot0()
{
    return cli_setting_flag("has_slot0", true);
}

bool if_platform_has_slot1()
{
    return cli_setting_flag("has_slot1", true);
}

bool if_platform_has_usb()
{
    return cli_setting_flag("has_usb", true);
}

bool if_modflash_available()
{
    return cli_setting_flag("has_modflash", true);
}

int pdb_get_chassis_family()
{
    return static_cast<int>(cli_setting_number("chassis_family", 3));
}
