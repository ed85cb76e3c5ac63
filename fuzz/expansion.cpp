/*
 * Runs a typed line through alias lookup, alias expansion and the variable parser, using two
 * aliases and a variable from the same input. Aliases and variables live outside this function, so
 * each run sets them up first and clears them last; otherwise one input would influence the next.
 */
#include "fuzz/fuzz_target.h"

#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/variables/line_parser.h"
#include "cli_tirel/variables/variables.h"
#include "tests/support/temp_root.h"

/// Four lines: the texts of the aliases "a" and "b", the value of the variable "v", a typed line.
void fuzz(std::string_view input)
{
    static const temp_root_c root;
    tirel_var_init_variable_ht();
    tirel_cmd_alias_add("a", take_until(input, '\n').c_str(), 0);
    tirel_cmd_alias_add("b", take_until(input, '\n').c_str(), 1);
    tirel_session_var_add_entry("v", take_until(input, '\n').c_str());
    // Whatever follows the third newline is the typed line, further newlines included.
    const std::string line(input);

    GSList* candidates = nullptr;
    tirel_cmd_alias_name_list(line.c_str(), &candidates);
    tirel_cmd_alias_list_free(candidates);

    char buffer[QEL_LINE_SIZE];
    if (const char* expanded = tirel_cmd_alias_name(line.c_str(), buffer)) {
        int too_long = 0;
        expanded = tirel_expand_alias_behind_pipe(expanded, &too_long);
        if (expanded && tirel_var_yyparse_cmd_line(expanded) < 0)
            tirel_var_print_yyerr(expanded);
    }

    tirel_var_reset();
    tirel_var_deinit();
    tirel_cmd_alias_list_delete();
}
