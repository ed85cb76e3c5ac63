#include "cli_private/tokens/ranges/range_handlers.h"

#include "cli_private/tokens/callouts/dynamic_values.h"
#include "cli_private/tokens/numbers/vlan_bitmaps.h"
#include "cli_private/tokens/ranges/range_bounds.h"
#include "cli_private/tokens/ranges/range_order.h"
#include "cli_private/tokens/role_attributes.h"

namespace {

constexpr size_t max_reserved_text = 999;

// One run of a parser over the line from a word on, and the ways in which a match can end.
class range_match_c {
public:
    enum class shape_t { range, list };

    range_match_c(parse_context_c& ctx, const lex_token_c& word, tirel_range_parser_c& parser,
                  shape_t shape, range_outcome_t& outcome)
        : m_ctx(ctx), m_word(word), m_parser(parser)
    {
        parser.init_state(word.position, !ctx.help_mode);
        if (shape == shape_t::list)
            parser.parse_multi_range(ctx, &m_end);
        else
            parser.parse_range(ctx, &m_end);
        outcome = {parser.state(), parser.result()};
    }

    bool consumed_nothing() const { return !m_end; }
    bool ended_during_help() const
    {
        return m_ctx.help_mode && m_parser.result() == range_result_t::end_of_text;
    }
    /// Whether the text is good, or is good as far as it has been typed.
    bool acceptable() const
    {
        return m_parser.result() != range_result_t::refused &&
               (m_parser.entry_complete() || m_ctx.last_word || ended_during_help());
    }

    template <typename record_t>
    int accept(const pnode_c& node, tlv_c* tlv, tlv_type type, const record_t& value) const
    {
        if (m_end)
            m_ctx.match_end = m_end;
        if (tlv)
            tlv->set_record(type, node.name, value);
        return 1;
    }

    /// Refuses without a message, at the place where the parser stopped.
    int refuse() const
    {
        m_ctx.error(m_end ? m_parser.token() : m_word, 0);
        return 0;
    }

private:
    parse_context_c& m_ctx;
    const lex_token_c& m_word;
    const tirel_range_parser_c& m_parser;
    const char* m_end = nullptr;
};
using enum range_match_c::shape_t;

int refuse_word(parse_context_c& ctx, const lex_token_c& word)
{
    ctx.error(word, 0);
    return 0;
}

template <typename number_t>
range_bounds_t<number_t> current_bounds(const parse_context_c& ctx, const pnode_c& node,
                                        const bounded_token_data_c<number_t>& data)
{
    return registered_bounds(ctx, node, data).value_or(defined_bounds(data));
}

// The bounds of an integer list, on which its user library has the last word.
range_bounds_t<int32_t> list_bounds(parse_context_c& ctx, pnode_c& node, const lex_token_c& word,
                                    const integer_token_data_c& data)
{
    const auto bounds = current_bounds(ctx, node, data);
    if (!bounds_are_dynamic(data) || data.dynamic_function.empty())
        return bounds;
    integer_token_data_c copy = data;
    copy.set_range(bounds.minimum, bounds.maximum);
    return integer_dynamic_range_get(ctx, node, word.text, &copy) ? defined_bounds(copy) : bounds;
}

// Reports why a list does not end with a whole entry.
int refuse_unfinished_list(parse_context_c& ctx, const lex_token_c& word,
                           const range_match_c& match, range_state_t state)
{
    if (match.consumed_nothing())
        ctx.error(word, 0);
    else if (state == range_state_t::dash_read)
        ctx.error(word, 1, "Error: the vlan range is incomplete");
    else
        ctx.error(word, 1, too_many_ranges_message, QEL_MAX_RANGES);
    return 0;
}

// Takes the reserved VLANs out of a list. False, after the error, when that cannot be done.
bool drop_reserved_vlans(parse_context_c& ctx, const lex_token_c& word, qel_int_multi_range_& vlans,
                         bool keep_order)
{
    vlan_bitset_t user;
    vlan_bitset_t reserved;
    vlan_bitset_t omitted;
    const int outcome = qel_get_vlan_bitmaps(&vlans, &user, &reserved, &omitted, keep_order, 0);
    if (outcome == QEL_BITMAPS_SKIPPED)
        return true;

    omitted.reset(0);
    if (user.next(1) == id_bitset_t::none)
        ctx.error(word, 0, "invalid vlans (reserved values)");
    else if (keep_order && !omitted.empty())
        ctx.error(word, 0, "invalid vlans (reserved values: %s)",
                  omitted.to_string(max_reserved_text).c_str());
    else if (outcome == QEL_BITMAPS_TOO_MANY_RANGES)
        ctx.error(word, 1, too_many_ranges_message, QEL_MAX_RANGES);
    else
        return true;
    return false;
}

int match_integer_range(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
                        tlv_type type, range_outcome_t& last)
{
    const auto* data = node.data_as<integer_token_data_c>();
    if (!data)
        return refuse_word(ctx, word);
    integer_range_parser_c parser(current_bounds(ctx, node, *data));
    const range_match_c match(ctx, word, parser, range, last);
    if (!match.acceptable())
        return match.refuse();

    const qel_int_mono_range_ value{parser.low(), parser.high()};
    if (!ctx.last_word && parser.entry_complete())
        set_int_range_attr_in_ctx_holder(&ctx.role_attributes, &value, data->subtype);
    return match.accept(node, tlv, type, value);
}

int match_integer_list(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
                       tlv_type type, range_outcome_t& last)
{
    const auto* data = node.data_as<integer_token_data_c>();
    if (!data)
        return refuse_word(ctx, word);
    const bool keep_order = data->has_flag(token_flag::dont_sort);
    integer_range_parser_c parser(list_bounds(ctx, node, word, *data), keep_order);
    const range_match_c match(ctx, word, parser, list, last);
    qel_int_multi_range_& value = parser.record();

    if (parser.result() == range_result_t::out_of_bounds) {
        ctx.error(word, 0, "%% Invalid value/range");
        return 0;
    }
    if (parser.result() == range_result_t::refused)
        return refuse_word(ctx, word);
    if (match.ended_during_help())
        return match.accept(node, tlv, type, value);
    if (!match.acceptable())
        return refuse_unfinished_list(ctx, word, match, parser.state());
    if (excludes_reserved_vlans(*data) && !drop_reserved_vlans(ctx, word, value, keep_order))
        return 0;

    if (!keep_order)
        normalize_ranges(value);
    if (!ctx.last_word)
        set_int_mrange_attr_in_ctx_holder(&ctx.role_attributes, &value, data->subtype);
    return match.accept(node, tlv, type, value);
}

int match_hex_range(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
                    tlv_type type, range_outcome_t& last)
{
    const auto* data = node.data_as<uinteger_token_data_c>();
    if (!data)
        return refuse_word(ctx, word);
    hex_range_parser_c parser(current_bounds(ctx, node, *data), data->optional_prefix);
    const range_match_c match(ctx, word, parser, range, last);
    if (!match.acceptable())
        return match.refuse();
    return match.accept(node, tlv, type, qel_uint_mono_range_{parser.low(), parser.high()});
}

int match_hex_list(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
                   tlv_type type, range_outcome_t& last)
{
    const auto* data = node.data_as<uinteger_token_data_c>();
    if (!data)
        return refuse_word(ctx, word);
    hex_range_parser_c parser(current_bounds(ctx, node, *data), data->optional_prefix);
    const range_match_c match(ctx, word, parser, list, last);
    if (parser.result() == range_result_t::overlap) {
        ctx.error(word, 0, "Overlapping range values");
        return 0;
    }
    if (!match.acceptable())
        return match.refuse();
    return match.accept(node, tlv, type, parser.record());
}

int match_uinteger_range(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv,
                         tlv_type type, range_outcome_t& last)
{
    const auto* data = node.data_as<uinteger_token_data_c>();
    if (!data)
        return refuse_word(ctx, word);
    uinteger_range_parser_c parser(defined_bounds(*data));
    const range_match_c match(ctx, word, parser, range, last);
    if (!match.acceptable())
        return match.refuse();
    return match.accept(node, tlv, type, qel_uint_mono_range_{parser.low(), parser.high()});
}

} // namespace

int number_range_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                        tlv_c* tlv)
{
    switch (m_kind) {
    case number_range_kind_t::integer_range:
        return match_integer_range(ctx, node, word, tlv, m_tlv_type, m_last);
    case number_range_kind_t::integer_list:
        return match_integer_list(ctx, node, word, tlv, m_tlv_type, m_last);
    case number_range_kind_t::hex_range:
        return match_hex_range(ctx, node, word, tlv, m_tlv_type, m_last);
    case number_range_kind_t::hex_list:
        return match_hex_list(ctx, node, word, tlv, m_tlv_type, m_last);
    case number_range_kind_t::uinteger_range:
        return match_uinteger_range(ctx, node, word, tlv, m_tlv_type, m_last);
    }
    return refuse_word(ctx, word);
}

void number_range_token_handler_c::free_data(token_data_c* data)
{
    if (m_kind == number_range_kind_t::integer_range || m_kind == number_range_kind_t::integer_list)
        delete static_cast<integer_token_data_c*>(data);
    else
        delete static_cast<uinteger_token_data_c*>(data);
}
