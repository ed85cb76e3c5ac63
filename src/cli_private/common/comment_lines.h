// The comment ("!!" lines) that a configuration keeps with the command after it, and the line that
// says a command is to have none.
#pragma once

#include <string>
#include <string_view>

/// Stands where the comment of the next command would, to say that it has none: a difference
/// between two configurations writes it above a line whose comment goes, and every reader of a
/// configuration text takes it so.
inline constexpr std::string_view CLI_NO_COMMENT_LINE = "! (no comment)";

/// Adds a "!!" line to the comment that waits for the next command, or makes it none for
/// `CLI_NO_COMMENT_LINE`. False, with `comment` unchanged, for any other line.
bool cli_take_comment_line(std::string& comment, std::string_view line);

/// Gives a stored line the comment that came with it. An empty comment leaves the one it has.
void cli_apply_comment(std::string& kept, std::string_view comment);
