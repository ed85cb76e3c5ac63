// The grammar of ranges and lists, "1-5, 7", apart from what their values are.
#pragma once

#include "cli_private/grammar/cli_lexer.h"
#include "platform/values/range_records.h"

class parse_context_c;

/// Where a range parser stands. The values ascend in the order of reading.
enum class range_state_t {
    initial = 0,
    reading_low = 1,
    // Within an interface name.
    name_read = 3,
    first_id_read = 4,
    first_slash_read = 5,
    second_id_read = 6,
    second_slash_read = 7,
    third_id_read = 8,
    dot_read = 9,
    sub_id_read = 10,

    low_read = 11,
    dash_read = 12,
    high_read = 13,
    comma_read = 14,
};

enum class range_result_t {
    ok = 0,
    refused = 1,       ///< a syntax error, or a value that was not accepted
    out_of_bounds = 2, ///< or no value where one was due
    overlap = 3,
    end_of_text = 4,
};

/// Reads a token and gives its kind. What the lexer cannot read becomes an empty error token whose
/// position, unlike that of the lexer's own error tokens, is its place in the line.
int read_value_token(lexer_c& lexer, lex_token_c& token);

/// Reads from a word to the end of the line if need be, so blanks may stand around "-" and ",".
///
/// An operation that takes `pos` stores there the place behind the last token that it consumed, or
/// that of a token it could not use; both lie in the line. It gives 0 or -500, and the details are
/// in `state()` and `result()`.
class tirel_range_parser_c {
public:
    explicit tirel_range_parser_c(const char* separators) { m_lexer.separators = separators; }
    virtual ~tirel_range_parser_c() = default;

    /// Starts over at `text`. Without `check`, `bounds_check` passes every value.
    virtual void init_state(const char* text, bool check);

    /// One entry: a value, or two joined by "-".
    virtual int parse_range(parse_context_c& ctx, const char** pos);
    /// Entries separated by ",", up to the first token that is not a comma or to QEL_MAX_RANGES.
    virtual int parse_multi_range(parse_context_c& ctx, const char** pos);

    range_state_t state() const { return m_state; }
    range_result_t result() const { return m_result; }
    /// Whether the text read ends with a whole entry.
    bool entry_complete() const
    {
        return m_state == range_state_t::low_read || m_state == range_state_t::high_read;
    }
    int count() const { return m_count; }
    /// The token read last.
    const lex_token_c& token() const { return m_token; }

protected:
    virtual int get_range_low(parse_context_c&, const char**) { return 0; }
    virtual int get_range_high(parse_context_c&, const char**) { return 0; }
    virtual bool bounds_check() const { return !m_check; }
    virtual bool check_no_overlap() const { return true; }
    virtual void identical_low_high_entry() {}
    virtual void add_range_entry() {}

    /// Reads the next token and gives its kind.
    int read_token() { return read_value_token(m_lexer, m_token); }
    const char* token_end() const { return m_token.position + m_token.view().size(); }
    /// Sets the result and gives -500.
    int fail(range_result_t result);

    range_state_t m_state = range_state_t::initial;
    range_result_t m_result = range_result_t::ok;
    int m_count = 0;
    lexer_c m_lexer;
    lex_token_c m_token;
    bool m_check = false;
    bool m_trailing_blank = false;
    bool m_separator_seen = false; ///< a comma has followed a single value

private:
    int store_entry();
};

/// Whether a decimal digit is still to come.
bool find_next_range_after_separator(const char* const* pos);
