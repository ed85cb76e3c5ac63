#pragma once

// The paths here are the switch's.

/// 1 when a configuration file and its ".NAME.orig" copy differ in their modification times.
int cli_is_file_changed(const char* name);

/// 1 when all of `from` has reached `to`. A source that can't be opened leaves `to` untouched.
int cli_copy(const char* from, const char* to);
int cli_append(const char* to, const char* from);
