// A user's rc file: the command lines that each of the user's terminal sessions begins with.
#pragma once

#include <string>

/// The longest line of the file, with its line end.
constexpr size_t CLI_RC_MAX_LINE = 4000;

extern "C" {
/// Writes the switch's path of the user's file, cut to `size`, and returns `buffer`.
char* cli_username_rc_cli_get_filename(const char* user, char* buffer, unsigned size);
}

/// The switch's path of this session's file.
std::string cli_rc_file_path();

/// Puts `line` in place of the first line that begins with the words `key`, or else at the end;
/// a null `line` removes that line. 0, or -1 after a message, with the file's lines as they were.
int cli_username_rc_cli_update(const char* key, const char* line);
