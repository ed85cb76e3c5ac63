// The aliases of the alias-definition file, each of which stands for one or more command lines.
#pragma once

class command_dispatcher_c;
class parse_context_c;
class string_array_c;

/// Adds the lines of one alias and returns their number; 0 when this user has no such alias.
int cli_get_alias_cmds(parse_context_c& context, command_dispatcher_c* dispatcher, const char* name,
                       string_array_c& out);

/// Adds the lines that the alias at the start of `line` stands for, the rest of `line` behind the
/// last of them, and returns their number. Any other line is added as it is, and gives 0.
int cli_expand_cmd_alias(parse_context_c& context, command_dispatcher_c* dispatcher,
                         string_array_c& out, const char* line, unsigned expand_whole_line);
