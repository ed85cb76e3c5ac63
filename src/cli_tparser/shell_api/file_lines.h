// The lines of a file that a shell runs as commands.
#pragma once

#include "cli_private/common/config_lines.h"
#include "cli_private/common/refused_blocks.h"

#include <string>
#include <string_view>

/// Reads a file of commands for a shell, which runs each line as typed. A line goes on in the next
/// one as in every file of configuration commands. A line that holds a NUL byte is refused whole;
/// the lines indented below a refused line were written for the mode that it would have entered,
/// and are refused with it, as are the lines that go on from it. Each is named by its file and
/// line, as every reader of a configuration text names such a line.
class qel_file_lines_c {
public:
    /// `name` names the file in what is printed; it must outlive this.
    qel_file_lines_c(std::string_view text, const char* name) : m_lines(text), m_name(name) {}

    /// Moves to the next line to run, naming on the way each line that is refused. False at the
    /// end of the text.
    bool next();
    /// The line as meant, and whether it goes on in the next one.
    const char* line() const { return m_line.c_str(); }
    bool goes_on() const { return m_lines.goes_on(); }
    /// Says that the line ran with `result`, a result code: one below 0 refused it, and what is
    /// indented below it goes with it. Returns `result`.
    int ran(int result);
    /// Whether a line was refused before it could run.
    bool refused_any() const { return m_refused_any; }

private:
    void refuse(int number);

    config_lines_c m_lines;
    refused_blocks_c m_blocks;
    const char* m_name;
    std::string m_line;
    bool m_refused_any = false;
};
