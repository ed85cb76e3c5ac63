#pragma once

// A shell outlives the CLI server that it started with only to be left. What its lines relied on,
// the modes they chose among them, went with that server: a file or a script reads no further.

/// What a shell says when its server has gone.
constexpr char CLI_SERVER_GONE_TEXT[] =
    "% cli: the switch was stopped or restarted; start a new shell\n";

/// Takes note of the server that serves now, for `cli_server_has_gone` to compare with.
void cli_note_server();
/// Whether the server whose segment this process maps has stopped or restarted: another has
/// replaced the segment, or, asked after a line that failed, the noted server no longer serves or
/// the services are being stopped or started.
bool cli_server_has_gone(bool after_failure);
/// True for the first caller in the process to find the server gone, which then says so.
bool cli_first_to_tell_server_gone();
