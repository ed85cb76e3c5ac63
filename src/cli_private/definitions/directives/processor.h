#pragma once

class cmd_data_c;
class mode_tree_c;
class parse_tree_c;
class tlv_ptrs_c;

// Carries out one statement of a definition file; non-zero means success. `graph` holds the syntax
// of the command being defined, `command` its attributes, and `args` the words of the statement.
using directive_processor_t = int(mode_tree_c& modes, parse_tree_c& graph, const tlv_ptrs_c& args,
                                  cmd_data_c& command);
