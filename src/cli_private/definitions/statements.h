// Cuts the text of a definition file into statements.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Room for the file name of a source position, with its terminator.
constexpr std::size_t source_name_size = 513;

struct statement_t {
    std::string text;
    std::string_view file; // valid while the statement is being handled
    int line = 0;
};

// Takes the first line off a text, and gives it without its line end.
std::string_view take_line(std::string_view& text);

// Hands the statements of `text` to `handle`, in order.
//
// A statement ends at a ';' outside double quotes, before the next line that is not indented, or at
// the end of the text. Blank lines and lines that begin with '/' are skipped. In preprocessed text
// a statement's position is that of the latest line marker; where there is none, it is `path` and
// the line on which the statement begins.
void for_each_statement(std::string_view text, std::string_view path,
                        const std::function<void(statement_t&)>& handle);

// Reads a line marker, `# 12 "name"`, into `line` and `file` (source_name_size bytes; a longer name
// is cut). Any other text changes nothing and gives false.
bool parse_line_number(const char* marker, int* line, char* file);
