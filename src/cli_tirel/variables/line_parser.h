// Finds the variable references of a typed line, and the arguments of a run-script line.
#pragma once

#include <cstddef>

enum { QEL_VAR_CMD_NONE, QEL_VAR_SUBSTITUTION, QEL_VAR_RUN_SCRIPT_LINE };

// The state of the last parse.
extern char g_cli_var_cmd_line[2048]; // the line, with its references replaced
extern char* g_cli_yyploc;            // where in it the next reference is looked for
extern char g_cli_var_head_cmd[6];    // its first characters
extern int g_cli_var_cmd;             // its kind, named by var_cmds
extern const char* const var_cmds[3];
extern int g_cli_yyerr_pos; // column of the first token that failed
extern int g_cli_yycolumn;
extern int g_cli_yytoken_count;
extern int g_cli_yystatus; // 0 when the grammar accepted the line
extern char g_cli_yacc_error[64];

// The line to show above the caret when an alias was expanded. The shell may set it.
extern const char* g_cli_parsed_line;

extern "C" {

// 1: run g_cli_var_cmd_line. 0: run the line as it is. -1: g_cli_yyerr says what is wrong.
int tirel_var_yyparse_cmd_line(const char* line);

// Clears the state above, the error code and the run-script arguments.
void tirel_var_reset();

// 1 when references were replaced without an error.
int tirel_var_process_command();

// Replaces the next `reference` in g_cli_var_cmd_line. Returns 0 or -1.
int tirel_var_expand_variable(const char* reference);

// Prints the current error, with a caret under `text` where it has a position.
void tirel_var_print_yyerr(const char* text);
void tirel_var_yyparse_print_result();
}
