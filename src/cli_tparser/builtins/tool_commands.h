// What the tool and debug commands offer to handlers outside the client.
#pragma once

/// Runs, in a shell of its own, every "show debug ..." command that takes no value and is not a
/// component's. Unless `unfiltered`, lines that repeat a command are left out. CLI_OK or CLI_ERROR.
int clic_get_show_debug_cmdlist(int unfiltered);

extern "C" {
int cmd_get_show_debug_cmdlist(int unfiltered);
/// Switches this process's XML printing, and asks the components for XML. Returns 0.
int cli_force_xml_c(int on);
}
