#include "cli_private/grammar/cli_lexer.h"

#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr std::size_t max_value_word = 255;

bool is_quote(char c)
{
    return c == '"' || c == '\'';
}

bool is_word_character(char c)
{
    return is_letter(c) || is_digit(c) || (c && std::strchr("_.*!:-\\", c));
}

bool is_continuation(const char* text)
{
    return text[0] == line_continuation[0] && text[1] == line_continuation[1];
}

const char* end_of(const char* text)
{
    return text + std::strlen(text);
}

/// The ")" that closes a group whose inside begins at `text`, or the terminator.
const char* find_matching_paren(const char* text)
{
    for (int depth = 1; *text; ++text) {
        depth += (*text == '(') - (*text == ')');
        if (depth == 0)
            break;
    }
    return text;
}

/// The length of the digits that begin `text` and end at white space or at its end; else 0.
std::size_t scan_integer_token(std::string_view text)
{
    const std::size_t digits = std::ranges::find_if_not(text, is_digit) - text.begin();
    return digits == text.size() || is_space(text[digits]) ? digits : 0;
}

/// The length of the word that begins `text`; 0 when none does.
std::size_t scan_word_token(std::string_view text)
{
    return std::ranges::find_if_not(text, is_word_character) - text.begin();
}

lex_token_c* fail(lex_token_c& token, const char* message)
{
    token.set(lex_kind::error, message);
    return nullptr;
}

bool is_history_word(const lex_token_c& token)
{
    return token.kind == lex_kind::string && token.view() == "!!";
}

} // namespace

void lex_token_c::release_token()
{
    if (text != m_inline)
        std::free(text);
    text = m_inline;
    m_inline[0] = '\0';
}

bool lex_token_c::resize_token(std::size_t size)
{
    if (size < sizeof m_inline)
        return true;
    release_token();
    auto* block = static_cast<char*>(std::malloc(size + 1));
    if (!block) {
        CLI_WARN_NO_MEMORY();
        return false;
    }
    text = block;
    text[0] = '\0';
    return true;
}

void lex_token_c::copy_text(std::string_view source)
{
    // The source may be the token's own text.
    char* old = std::exchange(text, m_inline);
    if (resize_token(source.size())) {
        std::memmove(text, source.data(), source.size());
        text[source.size()] = '\0';
    }
    if (old != m_inline)
        std::free(old);
}

void lex_token_c::set(int new_kind, const char* whole)
{
    kind = new_kind;
    position = whole;
    copy_text(whole ? whole : "");
}

void lex_token_c::set(int new_kind, const char* begin, const char* end)
{
    if (!begin || !end)
        return;
    kind = new_kind;
    position = begin;
    copy_text({begin, end});
}

bool lex_token_c::is_last_token() const
{
    const std::size_t length = std::strlen(text);
    return !position || strnlen(position, length + 1) == length;
}

bool lex_token_c::is_complete() const
{
    return text[0] == '(' ? *find_matching_paren(text + 1) == ')' : quoted;
}

bool lexer_c::start(lex_token_c& token)
{
    token.lexer = this;
    while (is_space(*cursor))
        ++cursor;
    if (*cursor == '\0')
        take(token, lex_kind::end, cursor);
    return *cursor != '\0';
}

lex_token_c* lexer_c::take(lex_token_c& token, int kind, const char* end)
{
    token.set(kind, cursor, end);
    token.quoted = false;
    cursor = end;
    return &token;
}

bool lexer_c::is_separator(char c) const
{
    return c != '\0' && std::strchr(separators, c);
}

lex_token_c* lexer_c::take_quoted(lex_token_c& token)
{
    const char* closing = std::strchr(cursor + 1, *cursor);
    if (!closing)
        return fail(token, "Missing ending quote");
    take(token, lex_kind::string, closing + 1);
    token.quoted = true;
    return &token;
}

lex_token_c* lexer_c::get_next(lex_token_c* token)
{
    if (!start(*token))
        return token;
    if (*cursor == '<' || *cursor == '>') {
        const char* closing = *cursor == '<' ? std::strchr(cursor, '>') : nullptr;
        return closing ? take(*token, lex_kind::placeholder, closing + 1)
                       : fail(*token, "Mismatched angled brackets");
    }
    if (is_separator(*cursor))
        return take(*token, *cursor, cursor + 1);
    if (is_quote(*cursor))
        return take_quoted(*token);

    const std::string_view rest = cursor;
    if (const std::size_t length = scan_integer_token(rest))
        return take(*token, lex_kind::integer, cursor + length);
    if (const std::size_t length = scan_word_token(rest))
        return take(*token, lex_kind::word, cursor + length);
    return fail(*token, "error in getkeyword");
}

const char* lexer_c::value_word_end() const
{
    const bool hexadecimal = cursor[0] == '0' && cursor[1] == 'x';
    const char* next = cursor + 1;
    for (; *next; ++next) {
        const bool splits = !whole_words && !hexadecimal && is_letter(next[-1]);
        if (!is_separator(*next)) {
            if (splits && is_digit(*next))
                break;
        } else if (!splits || *next != '-') {
            break;
        } else if (is_digit(next[1])) {
            return next + 1;
        }
    }
    return next;
}

lex_token_c* lexer_c::next_token(lex_token_c* token)
{
    if (!start(*token))
        return token;
    if (is_separator(*cursor))
        return take(*token, *cursor, cursor + 1);
    if (is_quote(*cursor))
        return take_quoted(*token);

    const std::string_view word(cursor, value_word_end());
    if (word.size() > max_value_word) {
        CLI_TRACE(trace_bit::parsing, "token %s exceeding max token length of 256",
                  std::string(word.substr(0, max_value_word)).c_str());
        return nullptr;
    }
    const char* end = cursor + word.size();
    if (scan_integer_token(word) > 0)
        return take(*token, lex_kind::integer, end);
    if (word == "|" || word == ";" || word == ">" || word == ">>")
        return take(*token, word[0], end);
    if (std::ranges::any_of(word, is_word_character))
        return take(*token, lex_kind::word, end);
    return fail(*token, "error in getkeyword");
}

lex_token_c* lexer_c::get_parameterized_token(lex_token_c* token)
{
    if (!start(*token))
        return token;
    if (*cursor != '$')
        return fail(*token, "error in getting $ token");
    const std::string_view rest = text_trim(cursor);
    return take(*token, lex_kind::string, cursor + std::min(rest.find(' '), rest.size()));
}

char* lexer_c::substring(const char* text, int from, int to)
{
    return to > from ? strndup(text + from, to - from) : strdup("");
}

lex_token_c* simple_lexer_c::take_enclosed(lex_token_c& token)
{
    const char opening = *cursor;
    const char* closing =
        opening == '(' ? find_matching_paren(cursor + 1) : strchrnul(cursor + 1, opening);
    const bool closed = *closing != '\0';
    take(token, lex_kind::string, closing + closed);
    token.quoted = closed && opening != '(';
    return &token;
}

lex_token_c* simple_lexer_c::get_next(lex_token_c* token)
{
    if (!start(*token))
        return token;
    switch (*cursor) {
    case '>':
        return take(*token, lex_kind::redirect, cursor + (cursor[1] == '>' ? 2 : 1));
    case '|':
        return take(*token, lex_kind::pipe, cursor + 1);
    case ';':
        if (cursor[1] == ' ' || cursor[1] == '\t' || cursor[1] == '\0')
            return take(*token, lex_kind::semicolon, cursor + 1);
        return take(*token, lex_kind::string, strchrnul(cursor, ' '));
    case '"':
    case '\'':
    case '(':
        return take_enclosed(*token);
    case CLI_FQ_SEPARATOR:
        cli_debug_history("api: Invalid fq %s", cursor);
        return fail(*token, "Invalid char (\x19)");
    default:
        break;
    }
    if (is_continuation(cursor))
        return take(*token, lex_kind::string, cursor + 2);

    const char* end = cursor;
    while (*end && !is_space(*end) && !is_continuation(end))
        ++end;
    return take(*token, lex_kind::string, end);
}

lex_token_c* simple_lexer_c::get_next(lex_token_c* token, const char* stops)
{
    if (!start(*token))
        return token;
    if (is_quote(*cursor) || *cursor == '(')
        return take_enclosed(*token);
    const std::size_t length = std::strcspn(cursor, stops);
    if (length == 0)
        return fail(*token, "error in getkeyword");
    take(*token, lex_kind::string, cursor + length);
    cursor += *cursor != '\0';
    return token;
}

int simple_lexer_c::get_next_command()
{
    const char* const begin = cursor;
    lex_token_c token;
    for (bool first = true;; first = false) {
        simple_lexer_c ahead(cursor);
        // The search will refuse the whole of what cannot be lexed.
        if (!ahead.get_next(&token)) {
            cursor = end_of(cursor);
            break;
        }
        const bool divides = token.kind == lex_kind::pipe || token.kind == lex_kind::redirect ||
                             token.kind == lex_kind::end || is_history_word(token);
        if (divides && !first)
            break;
        cursor = ahead.cursor;
    }
    return static_cast<int>(cursor - begin);
}

bool simple_lexer_c::starts_with(const char* line, const char* word)
{
    simple_lexer_c lexer(line);
    lex_token_c token;
    return lexer.get_next(&token) && token.kind == lex_kind::string &&
           equals_ignoring_case(token.view(), word);
}

bool simple_lexer_c::is_end_of_cmd(const char* line, const char*)
{
    simple_lexer_c lexer(line);
    lex_token_c token;
    lexer.get_next(&token);
    return token.kind == lex_kind::redirect || token.kind == lex_kind::pipe ||
           token.kind == lex_kind::semicolon;
}
