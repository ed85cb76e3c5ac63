// Output redirection (">" and ">>"). The variables describe the one line that is running.
#pragma once

#include <string>

struct param_info_cpp_;
struct uri_info_t;

/// Whether the line has a redirection, and whether it appends.
extern int redirection;
extern int redirection_append;
/// 1 while the file is open.
extern int has_redirection;
/// The arguments of the redirection: its target and, perhaps, a VRF name. Owned.
extern param_info_cpp_* pinfo_redirection;
/// The target, inside pinfo_redirection.
extern uri_info_t* uri_info_p;
/// The host's path of the file that the command writes.
extern std::string redirection_path;
/// Its descriptor, 0 when it is not open.
extern int fd_redir;
/// The standard output from before the redirection, -1 when there is none.
extern int saved_stdout;
/// The file is a temporary one, to be sent to a remote target.
extern bool invoke_uri_copy;

extern int g_cli_zipped_redirection;
extern "C" void cli_set_zipped_redirection(int on);

/// 1 when the first `length` bytes of a name hold no component ".." that a '/' follows.
int is_valid_filename(const char* name, int length);

/// The pipes and the redirection of the line as typed, and the same with secrets masked.
extern std::string filter_redir_str;
extern std::string filter_redir_log_str;
/// Whether one of them has a secret argument.
extern bool filter_redir_has_secret;

/// Forgets the redirection, the pipe texts and the repetition that a parse has noted.
void reset_line_output();

/// Opens the target, asking what it must, and with 1 points the standard output at it. Returns 1
/// when it is open, 0 when the line has no target, -1 when the command must not run: the user
/// declined, may not write there, or the file could not be opened, which has been said.
int m_setup_redirection(unsigned redirect_stdout);
/// Gives the standard output back and closes the file. A temporary one is sent to its target if
/// `deliver` is set, and removed, whether or not it got there. Does nothing when no file is open.
/// False when the output was to be sent and was not: the command has then failed.
bool close_redirection(bool deliver);

/// Sends the temporary file from a child process, which the user can interrupt, and waits for it.
/// Both return 0 when it got there, and -1 after saying why it did not.
int qel_redirection_handle();
int qel_redirection_handle_forked();
