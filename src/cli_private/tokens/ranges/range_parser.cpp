#include "cli_private/tokens/ranges/range_parser.h"

#include "platform/log/debug.h"
#include "platform/parsers/language_text.h"
#include "platform/values/result_codes.h"

#include <cstring>

using enum range_state_t;
using enum range_result_t;

int read_value_token(lexer_c& lexer, lex_token_c& token)
{
    const char* start = str_eatspaces(lexer.cursor);
    if (!lexer.next_token(&token))
        token.set(lex_kind::error, start, start);
    return token.kind;
}

bool find_next_range_after_separator(const char* const* pos)
{
    return std::strpbrk(*pos, "0123456789") != nullptr;
}

void tirel_range_parser_c::init_state(const char* text, bool check)
{
    m_state = initial;
    m_result = ok;
    m_count = 0;
    m_lexer.set(text);
    m_check = check;
    m_trailing_blank = std::string_view(text).ends_with(' ');
    m_separator_seen = false;
}

int tirel_range_parser_c::fail(range_result_t result)
{
    m_result = result;
    return CLI_ERROR;
}

int tirel_range_parser_c::parse_range(parse_context_c& ctx, const char** pos)
{
    m_state = reading_low;
    get_range_low(ctx, pos);
    if (m_result == end_of_text)
        return 0;
    if (m_state != low_read || m_result == refused)
        return fail(m_result == refused ? refused : out_of_bounds);

    if (const int next = read_token(); next != '-') {
        // To the reader of a single range a comma is an error; a list goes on from it.
        m_result = next == lex_kind::end ? end_of_text : next == ',' ? refused : ok;
        if (next == ',')
            m_state = comma_read;
        identical_low_high_entry();
        return 0;
    }

    m_state = dash_read;
    *pos = token_end();
    get_range_high(ctx, pos);
    if (m_result == end_of_text)
        return 0;
    if (m_state != high_read || m_result == refused)
        return fail(m_result == refused ? refused : out_of_bounds);
    m_result = ok;
    return 0;
}

int tirel_range_parser_c::store_entry()
{
    if (!check_no_overlap())
        return fail(overlap);
    CLI_TRACE(trace_bit::parsing, "adding range entry %d", m_count);
    add_range_entry();
    return 0;
}

int tirel_range_parser_c::parse_multi_range(parse_context_c& ctx, const char** pos)
{
    m_count = 0;
    bool digit_follows = true;
    while (m_count < QEL_MAX_RANGES) {
        const int status = parse_range(ctx, pos);
        if (m_result == end_of_text) {
            CLI_TRACE(trace_bit::parsing, "end of text in state %d", static_cast<int>(m_state));
            // A bare hexadecimal entry need not hold a digit.
            return digit_follows || entry_complete() ? store_entry() : 0;
        }
        if (status < 0 || store_entry() < 0)
            return CLI_ERROR;

        // After a single value the next token has been read already.
        if (m_state == comma_read)
            m_separator_seen = true;
        else if (m_state == low_read || read_token() != ',')
            break;
        m_state = comma_read;
        m_result = ok;
        *pos = token_end();
        digit_follows = find_next_range_after_separator(pos);
    }
    CLI_TRACE(trace_bit::parsing, "list ends after %d entries", m_count);
    m_result = m_token.kind == lex_kind::end && m_state == comma_read ? end_of_text : ok;
    return 0;
}
