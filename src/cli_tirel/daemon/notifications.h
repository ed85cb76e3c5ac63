// The session's side of the shell daemon's notifications. They are handled on the main thread,
// between commands. The transport delivers only those of the switch's service user, and one whose
// payload is malformed changes nothing.
#pragma once

#include "cli_tirel/daemon/protocol.h"
#include "platform/transport/zeq.h"

#include <sys/stat.h>

struct aaa_author_config_t;
struct plugin_record_t;

// The status of standard input when the absolute time-out was last set.
extern struct stat g_cli_tty_start_info;

extern "C" {

// Subscribes the handle and installs the interface table. Without a daemon this ends the process,
// unless a forced mode is on.
void qel_register_for_cli_config_updates(int handle);

// For every message that arrives on that handle; the caller releases it. Returns
// QEL_HOSTNAME_CHANGED when the prompt needs renewing, else 0. May end the process.
int qel_handle_cli_config_updates(int handle, zeq_ref_t message);

// The single notifications. Each returns 0.
int tirel_update_fast_copy_config_state(zeq_ref_t message);
int tirel_timezone_handler(zeq_ref_t message);
int tirel_update_this_session(zeq_ref_t message);
int cli_authorization_update(zeq_ref_t message);
int cli_fmgr_user_disconnect_handler(zeq_ref_t message);
int qel_handle_all_scopes_started(zeq_ref_t message);

// Applies the methods, in order, to the authorization that is in force.
void tirel_apply_author_methods(const aaa_author_config_t& config);

// The kinds of session update. Null is ignored.
int tirel_update_alias(const qeld_alias_change_t* change);
int tirel_update_variable(const qeld_variable_change_t* change);
int tirel_update_priv(const qeld_privilege_change_t* change);

// Opens a plug-in's libraries and lets them initialise.
int load_libs(int plugin_id, const plugin_record_t* record);
}
