// The session's current directory. The process itself stays in the shell's temporary directory.
#pragma once

#include "qel/params.h"

// Whether the current directory is on a file system meant for redirected output.
extern int tirel_allow_redirection;

extern "C" {

// The handler of the change-directory command; the first argument is the target. Returns 0, or 1
// after a message and with nothing changed.
int tirel_chdir(param_info_cpp_* block);

// The handler that prints the block's current directory.
int tirel_print_pwd(param_info_cpp_* block);

// Fills `uri` for a directory, given by its path on the switch; -1 when it is outside the scheme.
int tirel_get_pwd(uri_info_t* uri, const char* scheme, const char* directory);
}
