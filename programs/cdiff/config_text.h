// The text of a configuration, cut into its top-level blocks.
#pragma once

#include <string_view>
#include <vector>

/// A block is a line without indent, with the comments before it and the indented lines behind it.
/// Gives those up to the line "end"; separators and blank lines between them belong to none.
std::vector<std::string_view> split_blocks(std::string_view text);

/// Takes out the blocks that both configurations have, so that only the others need parsing. A
/// block that follows a changed one stays: without indents it may lie in that one's mode. False,
/// with nothing taken out, when the shared blocks differ in their order.
bool drop_shared_blocks(std::vector<std::string_view>& from, std::vector<std::string_view>& to);

/// Removes the first line from `text`, with the lines that continue it, and gives it as it stands,
/// without its line end (see `config_lines_c`).
std::string_view take_line(std::string_view& text);
