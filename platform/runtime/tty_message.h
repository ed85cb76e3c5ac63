// Messages to the terminals of other sessions, which the system manager delivers.
#pragma once

constexpr char CLI_SYSTEM_MANAGER_COMPONENT[] = "jux";

/// Writes "<msg>" to the terminals chosen by "all", a user's "<name>", or "<vty-num>", "<line>",
/// "<con-num>" or "<aux-num>". Without a message it only checks that there is such a terminal. The
/// reply to a failure has an error text.
constexpr char CLI_TTY_WRITE_REQUEST[] = "_cli_jux_tty_write_cmd";
