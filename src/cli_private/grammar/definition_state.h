// What the reader of definition files tells the grammar, and hears back. Token ids have their own
// state, in token_id.h.
#pragma once

#include <string>

extern int g_merge_in;       ///< 1 at load: pnode_c::merge adds commands; 0: it removes them
extern int g_merge_yns;      ///< the forms of a command with an optional "no" are being merged
extern int g_xsd;            ///< a schema is generated: read-only parts stay, some commands don't
extern int g_xmlify_context; ///< definitions are being listed or converted

extern std::string g_dot_cli_filename; ///< the path of the file being read; empty for none
extern std::string src_file_g;         ///< the place that messages name; empty for none
extern int src_line_g;

/// Set by parse_tree_c::define_token_data when it bound nothing, which is only worth a warning.
extern int command_file_error_is_warning;
