// Cuts text into tokens: syntax strings, typed lines, and the insides of values. A lexer never
// copies, owns or changes its line; tokens point into it.
#pragma once

#include <cstddef>
#include <string_view>

class lexer_c;

/// Values of lex_token_c::kind. A separator character has its own code as kind.
namespace lex_kind {
inline constexpr int error = -1; ///< the text is the message
inline constexpr int none = 0;   ///< not yet filled
inline constexpr int end = 1;    ///< end of the line; the text is empty
inline constexpr int string = 3; ///< a quoted string, a "$" parameter, any word of a typed line
inline constexpr int integer = 4;
inline constexpr int word = 5;
inline constexpr int placeholder = 6; ///< "<name>", brackets included
inline constexpr int semicolon = ';'; ///< standing alone
inline constexpr int redirect = '>';  ///< ">" or ">>"
inline constexpr int pipe = '|';
} // namespace lex_kind

/// The word that joins two lines into one command.
inline constexpr char line_continuation[] = "\\\n";

/// One token. The caller owns it and hands it to a lexer, which fills it in place.
class lex_token_c {
public:
    lex_token_c() { m_inline[0] = '\0'; }
    ~lex_token_c() { release_token(); }
    lex_token_c(const lex_token_c&) = delete;
    lex_token_c& operator=(const lex_token_c&) = delete;

    /// Copies a whole text (null counts as empty), which also becomes the position.
    void set(int new_kind, const char* whole);
    /// Copies the span [begin, end) of the line; does nothing when either is null.
    void set(int new_kind, const char* begin, const char* end);

    /// Whether the text runs to the end of the line: a word that is still being typed.
    bool is_last_token() const;
    /// Whether a quoted string or a parenthesised group was closed.
    bool is_complete() const;

    std::string_view view() const { return text; }

    /// Frees a long text; the token is left empty.
    void release_token();
    /// Makes room for a text of `size` characters. False when memory runs out.
    bool resize_token(std::size_t size);

    int kind = lex_kind::none;
    char* text = m_inline;          ///< an owned copy, never null; who changes it must restore it
    const char* position = nullptr; ///< where the token begins in the line; not so for an error
    bool quoted = false;            ///< the text stands between matching quotes, which it includes
    lexer_c* lexer = nullptr;       ///< the lexer that filled the token last

private:
    void copy_text(std::string_view source);

    char m_inline[80];
};

/// The lexer of syntax strings and of values. Every operation skips white space first, returns the
/// token (null after an error), and keeps returning lex_kind::end at the end of the line.
class lexer_c {
public:
    explicit lexer_c(const char* line = "") : cursor(line) {}

    /// Moves the cursor to a new line.
    void set(const char* line) { cursor = line; }

    /// Reads a token of the syntax notation. An error leaves the cursor at the offending character.
    lex_token_c* get_next(lex_token_c* token);

    /// Reads a piece of a value: a separator, a quoted string, an integer or a word. Unless
    /// `whole_words` is set, a word ends where a digit follows a letter ("eth1", but not "0x1f")
    /// and keeps its inner dashes ("port-channel"). A word of more than 255 characters gives null
    /// and leaves the token as it was.
    lex_token_c* next_token(lex_token_c* token);

    /// Reads a "$" parameter, which runs to the next blank or to the line's trailing white space.
    lex_token_c* get_parameterized_token(lex_token_c* token);

    /// The characters [from, to) of `text` in a new string for std::free; null without memory.
    static char* substring(const char* text, int from, int to);

    const char* cursor;
    const char* separators = "{}[]|+@";
    bool whole_words = false;

protected:
    /// The opening of every operation. False at the end of the line, with the token filled.
    bool start(lex_token_c& token);
    /// Makes the text from the cursor to `end` the token and moves behind it.
    lex_token_c* take(lex_token_c& token, int kind, const char* end);

private:
    bool is_separator(char c) const;
    lex_token_c* take_quoted(lex_token_c& token);
    const char* value_word_end() const;
};

/// The lexer of typed lines. A word runs to the next white space; a quoted string or a group in
/// parentheses is one word, and runs to the end of the line when it is not closed.
class simple_lexer_c : public lexer_c {
public:
    using lexer_c::lexer_c;

    /// Null only for a word that begins with the separator of fully qualified commands.
    lex_token_c* get_next(lex_token_c* token);

    /// As above, but a word runs to one of `stops`, which is consumed. A stop in place of a word is
    /// an error.
    lex_token_c* get_next(lex_token_c* token, const char* stops);

    /// Moves over one segment of the line and returns its length: at most one leading "|", ">",
    /// ">>", ";" or "!!", then everything up to the next "|", ">", ">>" or "!!".
    int get_next_command();

    /// Whether the first word of `line` is `word`, ignoring case.
    static bool starts_with(const char* line, const char* word);

    /// Whether `line` begins with "|", ">", ">>" or a lone ";".
    static bool is_end_of_cmd(const char* line, const char* = nullptr);

private:
    lex_token_c* take_enclosed(lex_token_c& token);
};
