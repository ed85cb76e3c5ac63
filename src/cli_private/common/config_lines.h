// How the lines of a configuration text are cut and joined by everything that reads one, and how
// the switch writes them so that they are read back as they were.
#pragma once

#include <string>
#include <string_view>

/// Cuts a configuration text into its lines.
///
/// A line ends at a newline, or at a carriage return and a newline. A line that ends in a backslash
/// goes on in the next one, as a user may write a file, unless it begins a comment, or the next
/// line is blank or missing: then it ends there, and the backslash goes. No line goes on beyond
/// the text.
///
/// A line that ends in a backslash and blanks does not go on, and the last of those blanks is no
/// part of it: the switch puts one behind every line that it writes ending so
/// (`cli_append_config_line`), so that a value that ends in a backslash stays a value.
class config_lines_c {
public:
    explicit config_lines_c(std::string_view text) : m_rest(text) {}

    /// Moves to the next line. False at the end of the text.
    bool next();

    /// The line as it stands, without its line end.
    std::string_view line() const { return m_line; }
    /// The line as it is meant: what it says when it goes on, without the backslash that found no
    /// line to go on in or the blank that kept it from going on.
    std::string_view meant() const;
    /// Its number; the first line is 1.
    int number() const { return m_number; }
    /// Whether the next line continues this one.
    bool goes_on() const { return m_goes_on; }
    /// Whether this line continues the one before.
    bool continues() const { return m_continues; }
    /// The number of the line that this one continues, or its own: where its command begins.
    int first_number() const { return m_first_number; }
    /// Whether the line holds a NUL byte, which no command may hold: it is refused whole.
    bool holds_nul() const { return m_line.find('\0') != m_line.npos; }
    /// What is left after this line.
    std::string_view rest() const { return m_rest; }

private:
    /// Whether a backslash at the end would make the line go on, if a line followed.
    bool may_go_on() const;

    std::string_view m_rest;
    std::string_view m_line;
    int m_number = 0;
    int m_first_number = 0;
    bool m_goes_on = false;
    bool m_continues = false;
};

/// Whether a line of configuration text goes on in the next one, given that one follows that is
/// not blank; `continues` when it continues a line itself. A carriage return at its end is none of
/// the line.
bool cli_config_line_goes_on(std::string_view line, bool continues);

/// Appends `line` to a configuration text, `indent` blanks in front and a newline behind. Where
/// the line holds newlines, it goes on behind backslashes as it was typed. A line that would read
/// as going on, or would lose a blank, gets the blank that readers take off again.
void cli_append_config_line(std::string& text, std::string_view line, size_t indent = 0);

/// A whole line with the lines that go on from it, as one text: lines as meant, joined by newlines.
/// `lines` stands on the first; on return it stands on the last of them.
std::string cli_take_whole_config_line(config_lines_c& lines);

/// Where the text holds a line feed that does not follow a backslash, and so would end one line and
/// begin another; npos when there is none. Such a text is no one line.
size_t cli_stray_line_feed(std::string_view text);

/// Whether a line ends in a backslash and blanks: the last of those blanks only keeps it from going
/// on, and is no part of it, whoever reads it.
bool cli_config_line_is_guarded(std::string_view line);
