// Command aliases: short words that stand for longer command texts.
#pragma once

#include "cli_tirel/glib_types.h"
#include "qel/params.h"

#include <sys/types.h>

struct tirel_cmd_alias_t {
    char* name;
    char* expansion;
    int terminal; // defined at this terminal, not by the shell daemon
};

struct qeld_alias_entry_t;

// What the last expansion met.
extern int g_cli_alias_found; // the first word names an alias
extern int g_cli_expanded;    // and was replaced
extern int g_cli_replace;     // text followed the first word
extern tirel_cmd_alias_t* g_cli_alias_match;
extern char g_cli_alias_expanded[QEL_LINE_SIZE];

// Non-zero while the listing prints the terminal's aliases.
extern int g_cli_alias_terminal;

extern "C" {

// The list. Names are compared without regard to case; adding one that exists replaces it.
int tirel_cmd_alias_add(const char* name, const char* expansion, int terminal);
int tirel_cmd_alias_delete(const char* name);
tirel_cmd_alias_t* tirel_cmd_alias_find(const tirel_cmd_alias_t* probe);
int tirel_cmd_alias_count();
// Deletes every alias, naming each.
void tirel_cmd_alias_list_delete();
void tirel_add_alias_entries(int count, const qeld_alias_entry_t* entries);
int init_alias();

// Single records, and a caller's own list of them.
tirel_cmd_alias_t* tirel_cmd_alias_formulate(const char* name, const char* expansion, int terminal);
void tirel_cmd_alias_free(tirel_cmd_alias_t* alias);
int tirel_cmd_alias_cmp(const tirel_cmd_alias_t* a, const tirel_cmd_alias_t* b);
int tirel_cmd_alias_add_list(const char* name, const char* expansion, GSList** list);
void tirel_cmd_alias_list_free(GSList* list);

// Expands the first word, and then once more, into `out` (QEL_LINE_SIZE bytes; null stands for
// g_cli_alias_expanded). Returns `out`, the line itself when there was nothing to expand, or null
// for an empty line.
//
// An expansion that does not fit is never cut: the line itself is returned, and
// tirel_alias_too_long() is true until the next call. The caller must refuse such a line.
char* tirel_cmd_alias_name(const char* line, char* out);
bool tirel_alias_too_long();

// The same for help and completion. Also appends to `*list` each alias whose name begins with the
// first word, with `name` and `expansion` swapped; free it with tirel_cmd_alias_list_free. Null for
// a blank line and for a first word too long to be an alias.
char* tirel_cmd_alias_name_list(const char* line, GSList** list);

// Expands the word after each '|' and '>' outside quotes. Returns the line itself or
// g_cli_alias_expanded; sets `*too_long` when the result does not fit.
char* tirel_expand_alias_behind_pipe(const char* line, int* too_long);

// One round: the alias that was expanded into `out`, which may be the line itself, or null.
tirel_cmd_alias_t* tirel_expand_alias(const char* line, int unused, char* out);
tirel_cmd_alias_t* tirel_expand_check_do(const char* first_word, const char* rest, char* out);

// Puts up to ten words in place of "$1" to "$9" and "$*", each once, and appends those left over.
// The caller frees the result.
char* cli_dollar_subst(const char* expansion, const char* arguments);

// The first character that is no blank; null when that is the end of the line.
char* skip_spaces(const char* text);

// The listing, and the handler that prints it or the alias that the first argument names.
void tirel_cmd_alias_list_print();
int tirel_show_alias(param_info_cpp_* block);

// Sends standard output through `sort` until cli_sort_output_done. Returns 0 or -1.
int cli_sort_output(pid_t* pid, int* saved_output);
void cli_sort_output_done(pid_t pid, int saved_output);
}

// The alias of that name, or null.
tirel_cmd_alias_t* tirel_cmd_alias_lookup(const char* name);
// All of them, oldest first.
const GSList* tirel_cmd_alias_list();
