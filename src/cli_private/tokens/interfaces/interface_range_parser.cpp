#include "cli_private/tokens/interfaces/interface_range_parser.h"

#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "platform/interfaces/if_index.h"
#include "platform/log/debug.h"
#include "platform/values/ranges.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

#define TRACE(...) CLI_TRACE(trace_bit::parsing, __VA_ARGS__)

using namespace if_format;
using enum range_state_t;

interface_range_parser_c::interface_range_parser_c() : tirel_range_parser_c(interface_separators) {}

void interface_range_parser_c::init_state(const char* text, bool check, uint32_t flags)
{
    init_state(text, check);
    m_flags = flags;
    m_allowed_mask = 0;
    m_entry = {};
    m_ifindex = m_ends[0] = m_ends[1] = 0;
    m_record = {};
    m_row = nullptr;
    m_lookup_result = 0;
    // The tokens of the last parse lie in a line that is gone.
    m_token.set(lex_kind::none, text, text);
    set_last_parsed_token();
}

void interface_range_parser_c::set_token_data(const interface_token_data_c& data)
{
    m_allowed_mask = data.media_mask;
}

int interface_range_parser_c::peek_token() const
{
    lexer_c lexer = m_lexer;
    lex_token_c token;
    return read_value_token(lexer, token);
}

void interface_range_parser_c::set_last_parsed_token()
{
    m_last_token.set(m_token.kind, m_token.position, token_end());
    m_last_token.lexer = m_token.lexer;
}

int interface_range_parser_c::advance()
{
    set_last_parsed_token();
    return read_token();
}

auto interface_range_parser_c::stop_at_token(const char** pos) const -> outcome_t
{
    *pos = m_token.position;
    return m_token.kind == lex_kind::end ? outcome_t::text_ended : outcome_t::invalid;
}

bool interface_range_parser_c::look_up_name()
{
    constexpr size_t max_name = 32;
    set_text_field(m_entry.name, m_token.view().substr(0, max_name));
    interface_table_entry_* row = nullptr;
    m_lookup_result = tirel_intf_table_entry_get(m_entry.name, m_allowed_mask, &row);
    m_exact_name = false;
    if (!row || (m_row ? (row->mask & m_row->mask) == 0 : m_lookup_result != 1))
        return false;

    if (!m_row)
        m_row = row;
    if (m_lookup_result == 1) {
        m_state = name_read;
        m_exact_name = equals_ignoring_case(row->name, m_entry.name);
    }
    return true;
}

bool interface_range_parser_c::read_id(uint32_t& id, range_state_t reached, uint32_t format)
{
    const auto number =
        advance() == lex_kind::integer ? text_to_number<int32_t>(m_token.view()) : std::nullopt;
    if (!number)
        return false;
    id = m_entry.rangeid = static_cast<uint32_t>(*number);
    m_state = reached;
    m_entry.format = format;
    return true;
}

bool interface_range_parser_c::read_separated_id(char separator, range_state_t between,
                                                 uint32_t& id, range_state_t reached,
                                                 uint32_t format)
{
    if (advance() != separator)
        return false;
    m_state = between;
    return read_id(id, reached, format);
}

// Reads the numbers behind the name. False at the token that does not fit.
bool interface_range_parser_c::read_ids()
{
    if (!read_id(m_entry.slotid, first_id_read, one_number))
        return false;
    if (m_row->format == one_number) {
        if (peek_token() != '/')
            return true;
        advance();
        return false;
    }
    if ((m_row->format & one_number) == 0 &&
        !read_separated_id('/', first_slash_read, m_entry.portid, second_id_read, two_numbers))
        return false;
    return m_row->format == two_numbers || read_optional_id();
}

bool interface_range_parser_c::read_optional_id()
{
    const uint32_t forms = m_row->format;
    switch (peek_token()) {
    case lex_kind::end:
    case lex_kind::word:
    case lex_kind::pipe:
    case lex_kind::redirect:
        return ((forms & one_number) && (forms & sub_interface)) || (forms & two_numbers);
    case '/':
        if (forms & three_numbers)
            return read_separated_id('/', second_slash_read, m_entry.thirdid, third_id_read,
                                     three_numbers);
        break;
    case '.':
        if (forms & sub_interface)
            return read_separated_id('.', dot_read, m_entry.subifid, sub_id_read,
                                     m_entry.format | sub_interface);
        break;
    default:
        return true;
    }
    advance();
    return false;
}

auto interface_range_parser_c::parse_interface_tokens(const char** pos) -> outcome_t
{
    m_entry.type = m_flags;
    if (advance() != lex_kind::word)
        return stop_at_token(pos);
    if (!look_up_name())
        return m_row || m_lookup_result != 0 ? stop_at_token(pos) : outcome_t::invalid;
    if (!read_ids())
        return stop_at_token(pos);
    *pos = token_end();
    return outcome_t::read;
}

int interface_range_parser_c::parse_interface(parse_context_c&, const char** pos)
{
    switch (parse_interface_tokens(pos)) {
    case outcome_t::invalid:
        return fail(range_result_t::refused);
    case outcome_t::text_ended:
        m_result = range_result_t::end_of_text;
        return 0;
    case outcome_t::read:
        break;
    }
    if ((tirel_interface_mask_match_entry(m_entry.name, m_allowed_mask) & m_row->mask) == 0) {
        TRACE("Error: unidentical interfaces in range.");
        return fail(range_result_t::refused);
    }
    if (tirel_intf_ine_to_ifindex(&m_entry, m_row->mask, m_ends) < 0) {
        TRACE("Error: if-index generation.");
        return fail(range_result_t::out_of_bounds);
    }
    m_ifindex = m_ends[0];
    return 0;
}

int interface_range_parser_c::get_range_low(parse_context_c& ctx, const char** pos)
{
    m_ifindex = m_ends[0] = m_ends[1] = 0;
    m_entry = {};
    const int status = parse_interface(ctx, pos);
    if (status == 0 && m_result == range_result_t::ok)
        m_state = low_read;
    return status;
}

int interface_range_parser_c::get_range_high(parse_context_c&, const char** pos)
{
    const auto number =
        advance() == lex_kind::integer ? text_to_number<int32_t>(m_token.view()) : std::nullopt;
    if (!number) {
        if (stop_at_token(pos) != outcome_t::text_ended)
            return CLI_ERROR;
        m_result = range_result_t::end_of_text;
        return 0;
    }
    m_entry.rangeid = static_cast<uint32_t>(*number);
    // An upper end of 0 would read as a number left out, and so name another kind of interface.
    if (tirel_intf_ine_to_ifindex(&m_entry, m_row->mask, m_ends) < 0 ||
        !(is_listed_by_member(m_row->mask) || if_index_same_run(m_ends[0], m_ends[1])))
        return fail(range_result_t::out_of_bounds);
    m_state = high_read;
    *pos = token_end();
    return 0;
}

void interface_range_parser_c::add_range_entry()
{
    if (!m_row || m_ifindex == 0)
        return;
    if (is_listed_by_member(m_row->mask)) {
        for (uint32_t id = m_entry.slotid; id <= m_entry.rangeid; ++id)
            if (add_named_member(m_record, m_row->name, id) != member_result_t::listed)
                break;
    } else {
        TRACE("adding range entry %d (ifindex %x)", m_count, m_ends[0]);
        append_pair(m_record, m_ends[0], m_ends[1]);
    }
    m_count = static_cast<int>(m_record.count);
}

int interface_range_parser_c::verify_interface(const char** message, int no_form,
                                               const pnode_t* node, uint32_t ifindex) const
{
    qel_intf_range_t_ one = intf_range_of(ifindex);
    return verify_with_owner(m_row, one, message, no_form, node);
}

int interface_range_parser_c::verify_interfaces(const char** message, int no_form,
                                                const pnode_t* node)
{
    return verify_with_owner(m_row, m_record, message, no_form, node);
}
