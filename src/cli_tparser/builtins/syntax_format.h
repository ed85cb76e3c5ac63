// A command's syntax as the listings show it.
#pragma once

#include <string>

/// The syntax without its read-only parts and its quotes, and with one blank around each bracket,
/// brace and bar. When `numbered`, it takes the session's next syntax number and is laid out with a
/// line for each alternative.
std::string format_syntax(const char* syntax, int numbered);
