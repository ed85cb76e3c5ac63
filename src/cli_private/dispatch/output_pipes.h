// Turns the output pipes of a line into the filter commands that carry them out. A filter command
// is split into words at blanks outside quotes and run without a shell. Typed text stays data:
// what cannot be quoted, or makes the command longer than 1000 bytes, is refused with a message,
// and the function returns false.
#pragma once

class string_array_c;
class tlv_ptrs_c;

/// Has each grep expression among a pipe's arguments expand to "--" and one word, so that it can be
/// taken neither for an option nor for a file.
bool cli_protect_pipe_patterns(tlv_ptrs_c& args);

/// Appends the commands of any pipe. `command` is the text of the command whose output is piped,
/// `segment` begins with the pipe word.
bool cli_translate_pipe(const char* command, const char* segment, string_array_c& list);

bool cli_massage_diff_pipe(const char* command, const char* segment, string_array_c& list);
bool cli_massage_section_pipe(const char* segment, string_array_c& list);
bool cli_massage_source_pipe(const char* segment, string_array_c& list);
bool cli_massage_edit_pipe(const char* segment, string_array_c& list);
bool cli_massage_xpath_pipe(const char* segment, string_array_c& list);
bool cli_massage_qel_pipe(const char* segment, string_array_c& list);

/// Whose saved outputs cli_cleanup_qel_diff_temp_files removes.
enum diff_files_scope_t { DIFF_FILES_OF_PROCESS, DIFF_FILES_OF_SESSION, DIFF_FILES_OF_CONTEXT };

extern "C" {

/// Set by the top pipe: the command is repeated, with a pause of so many seconds.
extern int g_cli_loop_it;
extern int g_cli_loop_it_pause;
extern int g_cli_qel_diff_files_created;

/// 0 when every file of the scope is gone.
int cli_cleanup_qel_diff_temp_files(int scope);
/// For the shell, before it ends: removes what its diff pipes saved.
void cli_cleanup();

/// The number of the device context, 1 for the default one.
int cli_get_kvu_id();
/// The switch's path of the user scripts.
const char* cli_get_script_dir();
}
