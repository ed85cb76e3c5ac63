// The modes that the engine itself knows by name.
#pragma once

namespace mode_path {
constexpr char exec[] = "/exec";
constexpr char configure[] = "/exec/configure";
constexpr char global[] = "/global";    ///< commands of every mode
constexpr char output[] = "/output";    ///< what may follow an output pipe
constexpr char dummy[] = "/exec/dummy"; ///< stands in for a missing mode in a session
constexpr char all_interfaces[] = "/exec/configure/if-all";
constexpr char if_range[] = "/exec/configure/if-range";
constexpr char vty_range[] = "/exec/configure/vty-range";
constexpr char interface_prefix[] = "/exec/configure/if";

// Targets of a mode change that are no modes to be in.
constexpr char pop[] = "/pop";                            ///< leave the current mode
constexpr char interface_autochange[] = "/if-autochange"; ///< the named interface's own mode
} // namespace mode_path
