// Named texts that a user puts into command lines as $(name).
//
// Persistent variables come from the shell daemon, session variables live in this process, and the
// arguments of a run-script line last until the next line is parsed.
#pragma once

#include "cli_tirel/glib_types.h"
#include "qel/params.h"

#include <cstddef>

struct qeld_variable_entry_t;

constexpr size_t max_variable_name = 31;
constexpr size_t max_variable_value = 254;

// Values of g_cli_yyerr, and indexes of g_cli_yyerrstr.
enum {
    QEL_VAR_NO_ERROR,
    QEL_VAR_EXISTS,
    QEL_VAR_NAME_TOO_LONG,
    QEL_VAR_VALUE_TOO_LONG,
    QEL_VAR_UNKNOWN,
    QEL_VAR_PARSER_ERROR
};

// Where a value came from.
enum { QEL_VAR_NOT_FOUND, QEL_VAR_TIMESTAMP, QEL_VAR_SWITCHNAME, QEL_VAR_USER };

// The token id of the keyword that makes the session command a removal.
constexpr unsigned QEL_VAR_REMOVE_TID = 999;

extern GHashTable* g_cli_var_ht;
extern GHashTable* g_cli_session_var_ht;
extern GHashTable* g_cli_var_args_ht;

extern char g_cli_var_id[max_variable_name + 1];     // the argument being added
extern char g_cli_var_value[max_variable_value + 1]; // the value found last

extern int g_cli_yyerr;
extern const char* const g_cli_yyerrstr[6];

// Traces the tables and the line parser on standard output.
extern int tirel_debug_yacc;

extern "C" {

void tirel_var_init_variable_ht();
void tirel_var_deinit();

// The value, or null.
const char* tirel_var_lookup(const char* name);
const char* tirel_session_var_lookup(const char* name);
const char* hash_table_lookup(const char* name, GHashTable* table);
int tirel_var_lookup_std_predefined_value(const char* name);

// These change this session only, and return 0 or -1. A refused addition sets g_cli_yyerr.
int tirel_var_add_entry(const char* name, const char* value);
int tirel_var_delete_entry(const char* name);
int tirel_session_var_add_entry(const char* name, const char* value);
int tirel_session_var_delete_entry(const char* name);
int add_hash_table_entry(const char* name, const char* value, GHashTable* table);
int delete_hash_table_entry(const char* name, GHashTable* table);
void tirel_var_add_entries(int count, const qeld_variable_entry_t* entries);

// Each leaves a value in g_cli_var_value, or sets g_cli_yyerr. The first two, for a name and for a
// quoted reference, return where it came from; the third, for a quoted text, returns 0 or -1.
int tirel_var_populate_std_predefs_or_user_value(const char* name);
int tirel_var_populate_predefined_value(const char* text);
int tirel_var_populate_literal_value(const char* text);
void populate_timestamp_value();
void populate_switchname_value();
void tirel_var_clear_nv_pair();

// Adds the run-script argument g_cli_var_id, from a quoted text or a quoted reference.
int tirel_var_add_argument_entry(const char* text, int literal);
// Copies every argument into the persistent table of this session.
void tirel_var_add_run_script_args();
void tirel_var_free_args();
void g_func_add_arg(const char* name, const char* value);
void g_func_free_arg(const char* name);
int g_func_free_element(char* name, char* value);

// Handlers. Each returns 0, or 1 after saying why.
int tirel_var_session_variable(param_info_cpp_* block);
int tirel_var_session_variable_remove(param_info_cpp_* block);
int tirel_var_persistent_variable(param_info_cpp_* block);
int tirel_var_show_variables();

// 1 for a name that can be defined; 0, after a message, for any other.
int tirel_var_check_name(const char* name);
}
