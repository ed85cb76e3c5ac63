// The texts with which a failed command is explained to the user.
#pragma once

class string_c;

/// What a result code means, worded to follow the command line: "... timed out". Never null.
const char* cli_get_error_string(int code);

/// Builds the message of a parse error: a caret under `position` of `line`, then `text` (or a
/// general one when it is empty). With a prefix, the line is taken to be on the screen already,
/// behind that prompt; without one the line is repeated above the caret. No final newline.
void cli_get_error2(string_c& out, const char* prefix, const char* line, const char* position,
                    const char* text);
