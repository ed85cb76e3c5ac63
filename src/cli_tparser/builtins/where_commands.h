#pragma once

struct _cli_data_t;

/// Whether the chassis is of a family that has neither device nor routing contexts.
int inside_kfa_platform();

/// Prints the session's routing context as structured output. No command is bound to it.
int clic_show_route_context(_cli_data_t* data, void* session);
