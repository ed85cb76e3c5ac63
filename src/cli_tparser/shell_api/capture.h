// Running a line for a management agent, which reads the output from a file afterwards.
#pragma once

class parse_state_c;

extern "C" {
/// The capture file while it is open, and the descriptors that it stands in for; else -1.
extern int g_xml_fd_redir;
extern int xml_saved_stdout;
extern int xml_saved_stderr;
/// While set, "exit" in exec mode does not end the session.
extern int g_no_cleanup_on_exit_in_exec_mode;

/// Runs a line with standard output and standard error in "/volatile/xmlout_PID", as text with
/// selector 1, else as XML. `request` and `user_data` go to the command front end. `*state` gets
/// the outcome of the parse and the mode. CLI_ERROR_CAPTURE when the file cannot be set up.
int qel_tamber_exec_cmd_get_state(const char* line, parse_state_c** state, void* request,
                                  int selector, void* user_data, int no_cleanup);
}
