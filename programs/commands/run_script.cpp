// run-script FILE [NAME="VALUE"]...
//
// The handler runs in a child of the shell, so the script's arguments, modes and directory end with
// the script.
#include "cli_private/common/scoped_value.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/line_aaa.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/variables/line_parser.h"
#include "cli_tirel/variables/variables.h"
#include "cli_tparser/shell_api/file_lines.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/system/files.h"
#include "platform/system/syserr.h"
#include "platform/uri/locations.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"
#include "qel/handler.h"

#include <cerrno>

#include <dlfcn.h>

namespace {

constexpr int max_depth = 8;

// Inherited by the child that runs a script within this one.
int depth;

std::optional<std::string> read_script(const uri_info_t& location)
{
    std::string path;
    int status = util_cli_targetfs_path_get(&location, path);
    if (status == 0) {
        // Its lines would show themselves in their errors.
        if (const char* refusal = qel_file_read_refusal(path)) {
            std::printf("%% %s\n", refusal);
            return std::nullopt;
        }
        if (auto text = cli_read_regular_file(path))
            return text;
        if (errno == EINVAL) {
            std::printf("%% %s %s\n", uri_to_string(location).c_str(),
                        cli_private_file_refusal(errno));
            return std::nullopt;
        }
        status = syserr_status(errno);
    }
    std::printf("%% Cannot read %s: %s\n", uri_to_string(location).c_str(), syserr2str(status));
    return std::nullopt;
}

bool define_arguments(const char* arguments)
{
    // The variable parser knows only some ways to write a location, and has no use for this one.
    tirel_var_yyparse_cmd_line(text_format("run-script bootflash: %s", arguments).c_str());
    if (g_cli_yyerr != QEL_VAR_NO_ERROR) {
        std::printf("Error: %s\n", g_cli_yyerrstr[g_cli_yyerr]);
        return false;
    }
    if (g_cli_var_cmd != QEL_VAR_RUN_SCRIPT_LINE) {
        std::printf("%% Arguments have the form NAME=\"VALUE\"\n");
        return false;
    }
    tirel_var_add_run_script_args();
    return true;
}

// Goes on after a line that fails, as the shell does with any file of commands. A line goes on in
// the next one as in every such file.
bool run_lines(std::string_view script, const char* name)
{
    bool all_succeeded = true;
    qel_file_lines_c lines(script, name);
    while (lines.next()) {
        if (text_trim(lines.line()).empty())
            continue;
        const int result = lines.ran(qel_tamber_exec_file_line(lines.line(), lines.goes_on()));
        const int outcome = result == CLI_END_SESSION ? qel_tamber_ending_result() : result;
        if (outcome == CLI_ERROR_INTERRUPTED)
            return false;
        all_succeeded &= outcome == CLI_OK || outcome == CLI_OK_DONT_RECORD ||
                         outcome == CLI_OK_COMMAND_CONTINUE;
        if (result == CLI_END_SESSION)
            break;
    }
    return all_succeeded && !lines.refused_any();
}

} // namespace

extern "C" int qel_run_script(param_info_cpp_* block)
{
    if (depth == max_depth) {
        std::printf("%% Scripts may be nested at most %d deep\n", max_depth);
        return 1;
    }
    const auto script = read_script(*static_cast<const uri_info_t*>(block->args[0]->value));
    if (!script ||
        (block->arg_count > 1 && !define_arguments(static_cast<char*>(block->args[1]->value))))
        return 1;

    const scoped_value_c nesting(depth, depth + 1);
    const scoped_value_c execution_mode(g_cli_execution_mode, QEL_EXEC_FILE);
    const scoped_value_c script_mode(g_cli_script_mode, 1);
    const scoped_value_c paging(g_cli_paginate_mode, 0);
    const std::string first_mode = qel_get_current_mode();
    const bool succeeded = run_lines(
        *script, uri_to_string(*static_cast<const uri_info_t*>(block->args[0]->value)).c_str());
    // Leaving the script's modes sends what they have held back.
    if (qel_get_current_mode() != first_mode)
        qel_tamber_exec_cmd("\\end");
    dlerror(); // one left by a line of the script would be taken for this handler's own
    return succeeded ? 0 : 1;
}
