// The tokens in which the variable parser sees a line.
#pragma once

#include <string_view>

enum class var_token_t {
    END = 0,
    WORD = 261,   // a letter, then letters and digits
    EQ,           // =
    LITERAL,      // "anything"
    PREDEF_VALUE, // "$(name)"
    PUNCT,        // a run of . @ / :
    VARIABLE,     // $(name)
    RUN_SCRIPT,   // an abbreviation of run-script that starts a line
    URI           // a location on a file system that holds scripts
};

// The longest match wins, and characters that start no token are passed over.
class var_scanner_c {
public:
    explicit var_scanner_c(std::string_view line) : m_line(line) {}

    var_token_t next();

    // Of the token read last.
    std::string_view text() const { return m_text; }
    // Just behind it.
    size_t column() const { return m_position; }

private:
    std::string_view m_line;
    std::string_view m_text;
    size_t m_position = 0;
};
