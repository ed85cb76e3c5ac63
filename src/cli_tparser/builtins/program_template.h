// From a typed command to the program that carries it out. The command's `cmd_data` is a template:
// pairs WORD:REPLACEMENT, each of which replaces the first occurrence of that word of the line. A
// replacement is any number of arguments (quote the pair for several); any other word of the line
// is exactly one, without its quotes. "vrf" and the word behind it are left out.
#pragma once

#include "cli_tparser/process/program_arguments.h"

#include <optional>

class clic_c;
class fixed_string_c;
struct _cli_data_t;

/// The words of a line; nothing when the lexer refuses it.
std::optional<clic_argv_t> clic_typed_words(const char* line);

/// CLI_OK, or CLI_ERROR for a malformed template or line.
int clic_exec_replace_build(const char* line, const char* pairs, clic_argv_t& argv);
/// The same as a text that clic_split_args takes apart again.
int clic_exec_replace_build(const char* line, const char* pairs, fixed_string_c& out);
/// Such a text; nothing for a word that needs quotes and holds both kinds.
std::optional<std::string> clic_join_args(const clic_argv_t& argv);

/// Whether the command has a line and a template; the syslog says which it lacks.
bool clic_has_template(const _cli_data_t* data);
/// Says that the command's template did not give a program. Returns CLI_ERROR.
int clic_report_template_error(const _cli_data_t* data);

/// Runs the command's program in the VRF that it names; CLI_OK whatever the program's status. A
/// template that begins with "$" is a command of the system's shell, whose status does count.
/// `literal_end` is an end of the line to which the template does not apply.
int clic_launch(_cli_data_t* data, clic_c& session, const char* literal_end = "");
