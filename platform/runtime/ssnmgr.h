// The session manager: a named configuration session keeps the commands typed in it.
#pragma once

#include <string>
#include <vector>

constexpr int SSNMGR_NAME_SIZE = 65;

extern "C" {

/// The name of the configuration session that this shell is in, "" when none.
extern char ssnmgr_gl_session_name[SSNMGR_NAME_SIZE];

/// Enters a session, or with null or "" leaves it. A name has letters, digits, '-' and '_' only;
/// any other gives -1 and changes nothing.
int ssnmgr_set_session(const char* name);
/// Non-zero while commands belong to a session.
int ssnmgr_is_session_command();
/// Appends a line to the current session; -1 when there is none or the line cannot be stored.
int ssnmgr_add_sua_cmd_to_session(const char* line);
}

/// The lines of a session, oldest first.
std::vector<std::string> ssnmgr_session_commands(const char* name);
