#include "cli_private/grammar/definition_state.h"

int g_merge_in = 1;
int g_merge_yns;
int g_xsd;
int g_xmlify_context;

std::string g_dot_cli_filename;
std::string src_file_g;
int src_line_g;

int command_file_error_is_warning;
