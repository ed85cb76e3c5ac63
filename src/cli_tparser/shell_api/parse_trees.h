// Attaching the parse trees: the CLI server's, or without a server a set of the shell's own.
#pragma once

extern "C" {

/// The session runs without the server.
extern int g_cli_no_clis_mode;
/// A cli_no_smm_reason_t. A shell that wants a private tree sets it before start-up.
extern int g_cli_no_smm_reason;
/// A private tree gets the definitions of all features too.
extern int g_load_full_parse_tree;
/// A line card builds its tree anew at every start.
extern int g_cli_parsetree_only_mode;

// Each returns 1 when there are parse trees.

/// Without a server it ends the process, unless a forced mode is on and a segment can be mapped.
int clic_setup_parsetree_sup();
int clic_setup_parsetree_lc();
int clic_setup_private_parsetree(int reason);

/// Wait up to two minutes for the server; then end the process, unless a forced mode is on. Ctrl-C
/// ends it quietly.
void clic_wait_for_clis_registration();
void clic_wait_for_parsetree_ready();

/// Where the line-card loader reports its progress; they keep nothing.
void loadtree_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void loadtree_log_zap();
}
