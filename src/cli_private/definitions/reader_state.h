// The switches of the definition reader, and how it reports. Those that the grammar reads too, such
// as g_merge_in and g_xsd, are declared there.
#pragma once

#include "platform/values/string.h"

using cmdfile_handler_t = void (*)(const char* format, ...);

constexpr int DEFAULT_NV_GEN_INDEX = 2500;
constexpr unsigned XSD_FORMAT_IF_V2 = 0x1;

extern "C" {
/// Where errors and warnings go; null means standard error.
extern cmdfile_handler_t error_handler_g;
/// The base names of the loaded files.
extern string_array_c g_cli_loaded_files;
/// The place in configuration text of the current file's commands, unless they give their own.
extern int file_nv_gen_index;
extern int g_echo_counter;

/// Help texts are left out, and commands are not repeated for modes outside configuration mode.
extern int g_merge_only_cfgmode_cmds;

/// Commands are put behind the keyword "tirel" or "quon", but for those that enter and leave modes.
extern int g_prepend_tirel;
extern int g_prepend_quon;
extern int g_added_tirel_keyword; ///< the last statement was a syntax that got the prefix
extern int g_escape_prepend_quon; ///< the current command does not get it

extern int g_xsd_dont_rem_hidden; ///< a schema keeps the hidden tokens
extern unsigned g_xsd_format;     ///< what "xsd-format" directives have asked for

extern int g_xmlify_list;    ///< commands are listed on standard output, not compiled
extern int g_xmlify_publish; ///< ... each on one line
}

/// Reports an error at the current source position. More than 20 end any process but the server.
void cmdfile_error(const char* format, ...) CLI_PRINTF(1, 2);
/// Silent in the server, and while definitions are listed or converted.
void cmdfile_warning(const char* format, ...) CLI_PRINTF(1, 2);
void cli_out_of_shmem_msg();
/// The errors reported since the process started.
int cmdfile_error_count();
/// Sends a finished line to where the errors go.
void cmdfile_deliver(const std::string& line);

/// Sets the position that errors are reported at; a name that is too long is cut.
void cmdfile_set_position(std::string_view file, int line);

/// For debugging: appends the text to the switch's file /tmp/a.
int printf_lfp(const char* text);
