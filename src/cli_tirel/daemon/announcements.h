// What a session tells the rest of the system after configuration commands.
#pragma once

extern "C" {

// Says that a configuration command was done, and on what kind of terminal. Both return 0.
int tirel_cfg_cmd_done_notify();
int tirel_raise_config_done_notification(int result);

// While fast copy is enabled, has the system manager save the configuration, and waits for that.
void tirel_fast_copy_config();
int tirel_is_fast_copy_enabled();
}
