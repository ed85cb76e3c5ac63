// What matching a command line needs besides the command definitions.
#pragma once

/// For a process that matches the sessions' lines without being a shell (the server, and what
/// compares configurations): installs the platform's interface table and the URI schemes. A shell
/// takes the same schemes at its start, and its interface table from the shell daemon.
void tirel_prepare_matching();
