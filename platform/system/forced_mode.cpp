#include "platform/system/forced_mode.h"

#include "platform/system/settings.h"

int g_cli_forced_mode;
int g_cli_forced_mode_bash;

int qel_forced_mode_check()
{
    if (cli_setting_flag("forced-mode-bash", false))
        g_cli_forced_mode_bash = 1;
    if (g_cli_forced_mode_bash || cli_setting_flag("forced-mode", false))
        g_cli_forced_mode = 1;
    return g_cli_forced_mode;
}
