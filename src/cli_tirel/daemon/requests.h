// A session's requests to the shell daemon. `handle` is a bound transport endpoint. No request
// waits more than 30 seconds, and a failed one leaves what the session had.
#pragma once

#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/session/shared_settings.h"

#include <cstddef>

// The record fetched last, or null.
extern qel_cfg_info_t* g_qel_cfg_info;

extern "C" {

// Replaces `*record`, which is null or from an earlier call, by a fresh one. Returns 0 or -1.
int tirel_cli_configuration_get(int handle, qel_cfg_info_t** record);

// The caller frees `*table`. Negative, and null, on failure.
int tirel_integer_subtype_table_get(int handle, void** table);

// Fetch and apply. Each returns 0, or -1 after a message.
int tirel_priv_configuration_get(int handle);
int tirel_alias_configuration_get(int handle);
int tirel_variable_configuration_get(int handle);
}

// Changes that the daemon keeps and announces to every session. A null text removes the entry.
// Each returns 0 or a status for syserr2str.
int qeld_store_alias(int handle, const char* name, const char* expansion);
int qeld_store_variable(int handle, const char* name, const char* value);
int qeld_store_privilege(int handle, bool enabled);
int qeld_store_hostname(int handle, const char* hostname);
int qeld_store_setting(int handle, qeld_setting_t setting, int value);

// Has the daemon raise one of its notifications. Only the platform's services may ask.
int qeld_raise_event(int handle, uint32_t opcode, const void* payload, size_t size);
