#pragma once

// Questions about this processor, its peers and the CLI server.

#include <cstdint>

/// The first address of a name, most significant byte first; 1 when it resolves.
int clip_resolve_hostname(const char* name, uint8_t (&address)[4]);
int clip_resolve_hostname6(const char* name, uint8_t (&address)[16]);

/// The route context's name, as the prompt shows it and in full.
const char* cli_get_route_context_str();
const char* cli_get_full_route_context_str();
int cli_is_rp_standby();
/// Whether a line may be taken as a sub-command in the running configuration.
int cli_is_parse_condition(const char* line);

/// 1 when no process owns the transport endpoint any more.
int cli_is_proc_dead(unsigned endpoint);

class clis_c;
/// The server state of the attached segment, or null.
clis_c* cli_get_server();
/// Asks the CLI server to add a line to the running configuration. `comment` may be null.
void cli_db_add_command(const char* fq_command, const char* comment);
