#pragma once

// What the lower layers ask of the session. The dispatcher and the client define these.

class tlv_ptrs_c;

extern "C" {
/// 1 once the shared parse trees are built.
int clic_parse_tree_ready();

/// The host name that the prompt shows; empty while none is set.
const char* qel_get_clic_hostname();
void qel_set_clic_hostname(const char* host);

/// Runs a line as if the user had typed it.
int qel_tamber_exec_cmd(const char* line);
const char* qel_tamber_get_prompt();
}

/// Exports the id of a VRF (null: the session's) for the programs that commands start.
int clic_vrf_name_to_id_to_env(const char* vrf);

/// Writes the accounting record of the command just run; gives the result its caller is to use.
int accounting_log_command(int result, int redirected);

/// Appends the arguments of the commands that entered the session's modes; -1 without a session.
int add_stack_args_to_tlv_ptrs(tlv_ptrs_c& list);
