// A session can work through a management peer (g_send_to_yelt): its lines are then only verified
// here, and carried out there. The library that provides the peer sets the two functions.
#pragma once

class string_array_c;

extern "C" {
/// Sends one line and returns its result. A null peer stands for the session's.
extern int (*cli_send_yelt_fn)(const char* line, const char* peer);
/// Appends the peer's help for a partial line, in raw form; negative when it gives none.
extern int (*cli_send_yelt_help_fn)(const char* line, const char* peer, string_array_c* help_lines);

/// The peer that gets the current line alone; from malloc, or null.
extern char* g_send_to_yelt_once;
/// Help comes from the peer too.
extern int g_remote_help;
}
