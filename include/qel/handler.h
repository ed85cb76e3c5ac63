/* For those who write command handlers.
 *
 * The statement `handler function NAME MODULE` of a definition makes the shell open libMODULE.so
 * and call NAME with the parameter block. The handler runs in a child of the shell, or in the shell
 * itself when the command has the attribute dont-fork. What it prints on standard output goes
 * through the user's pipes and pager. See examples/handler. */
#pragma once

#include "qel/params.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Returns 0 for success. Say why before returning anything else. */
typedef int qel_handler_t(param_info_cpp_* block);

/* Add this to a result to have no accounting record written. It is taken out again. */
enum { QEL_RESULT_NO_ACCOUNTING = 8 };

/* Asks a yes/no question: 1 for "y" or "yes" in any case, and for an empty question. A script is
 * not asked: it means what it says, and the answer is yes. */
int cli_can_i(const char* question, int default_no);

/* Asks for up to 200 characters; a script gets the default. The caller frees the answer. Null for
 * an empty question. */
char* cli_ask(const char* question, const char* default_answer);

/* The line editor's size, or 80 by 24 without one. */
void cli_get_terminal_size(int* columns, int* lines);

#ifdef __cplusplus
}
#endif
