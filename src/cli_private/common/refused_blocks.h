// Replaying a configuration text: the lines indented below a refused line go with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The lines indented below a line were written for the mode that it enters. When it is refused,
/// that mode is not entered, and they would land in whatever mode is open instead: they are
/// skipped with it, nested blocks and all. Blank lines and comments neither end a block nor are
/// skipped. A line that goes on behind a backslash shares the fate of its first line, up to a blank
/// line.
class refused_blocks_c {
public:
    /// False when `line`, as read with its indent, is to be skipped. `goes_on` when the reader of
    /// the text has found it to go on in the next line (`config_lines_c`); a reader that hands on
    /// whole lines gives false.
    bool takes(std::string_view line, bool goes_on);
    /// The line last taken was refused: what is indented below it is skipped, and so is what goes
    /// on behind its backslash, which is no line of its own.
    void refused()
    {
        m_refused_indent = m_indent;
        m_taken = false;
    }

private:
    std::optional<size_t> m_refused_indent;
    size_t m_indent = 0;
    bool m_continues = false;
    bool m_taken = true;
};

/// What names a line that is not applied: "FILE:NUMBER: invalid command, not applied: SHOWN".
std::string cli_not_applied_report(std::string_view file, int number, std::string_view shown);
