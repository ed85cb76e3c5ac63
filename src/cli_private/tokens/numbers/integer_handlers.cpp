#include "cli_private/tokens/numbers/integer_handlers.h"

#include "cli_private/common/switches.h"
#include "cli_private/tokens/callouts/dynamic_values.h"
#include "cli_private/tokens/numbers/number_bounds.h"
#include "cli_private/tokens/numbers/pconfig_help.h"
#include "cli_private/tokens/numbers/vlan_bitmaps.h"
#include "cli_private/tokens/role_attributes.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/numbers.h"
#include "platform/system/capabilities.h"
#include "platform/system/reservations.h"
#include "platform/values/address_values.h"

namespace {

constexpr number_style_t decimal_style(tlv_type bound_type)
{
    return {.bound_type = bound_type,
            .unsigned_bounds = false,
            .expecting_message = "%% Invalid %s, expecting %lld",
            .range_message = "%% Invalid %s, range is (%lld:%lld)",
            .range_label = "<%lld-%lld>",
            .single_label = "<%lld>"};
}

constexpr number_style_t hexadecimal_style(const char* range_message)
{
    return {.bound_type = tlv_type::integer,
            .unsigned_bounds = true,
            .expecting_message = "%% Invalid %s, expecting %llx",
            .range_message = range_message,
            .range_label = "<0x%llx-0x%llx>",
            .single_label = "<0x%llx>"};
}

constexpr number_style_t integer_style = decimal_style(tlv_type::integer);
constexpr number_style_t uinteger_style = decimal_style(tlv_type::uinteger);
constexpr number_style_t longlong_style = decimal_style(tlv_type::longlong);
constexpr number_style_t hex_style = hexadecimal_style("%% Invalid %s, range is (0x%llx:0x%llx)");
constexpr number_style_t fcid_style = hexadecimal_style(integer_style.range_message);

// What help shows for a token without bounds.
constexpr bounds_t any_uinteger{0, UINT32_MAX};
constexpr bounds_t any_longlong{-INT64_MAX, INT64_MAX};
constexpr bounds_t any_fcid{0, 0xffffff};

/// The result for a word that is no complete number.
int match_unfinished(const word_match_t& match, parse_result_t result)
{
    return match.can_take(result) ? 1 : refuse_number(match, result.stop);
}

/// Holds the value to the token's run-time range, or else to the bounds of its definition.
template <typename number_t>
bool check_token_bounds(const word_match_t& match, const number_style_t& style, int64_t value)
{
    const auto& data = *match.node.data_as<bounded_token_data_c<number_t>>();
    if (has_dynamic_bounds(data.dynamic))
        if (const auto bounds = run_time_bounds(match.ctx, match.node, style))
            return check_run_time_bounds(match, style, value, *bounds);
    return !data.range_valid || check_bounds(match, style, value, {data.minimum, data.maximum});
}

template <typename number_t>
void add_defined_bounds(const bounded_token_data_c<number_t>& data, const number_style_t& style,
                        const bounds_t& unbounded, help_label_ptrs_c& labels)
{
    const bounds_t bounds = data.range_valid ? bounds_t{data.minimum, data.maximum} : unbounded;
    add_placeholder(labels, data, bounds_label(style, bounds).c_str());
}

/// False when the token's help is left to its dynamic help.
template <typename number_t>
bool add_static_bounds(const token_data_c* data, const number_style_t& style,
                       const bounds_t& unbounded, help_label_ptrs_c& labels)
{
    const auto& number = static_cast<const bounded_token_data_c<number_t>&>(*data);
    if (has_dynamic_bounds(number.dynamic))
        return false;
    add_defined_bounds(number, style, unbounded, labels);
    return true;
}

template <typename number_t>
void add_dynamic_bounds(const parse_context_c& ctx, const pnode_c& node,
                        const number_style_t& style, const bounds_t& unbounded,
                        help_label_ptrs_c& labels)
{
    const auto& data = *node.data_as<bounded_token_data_c<number_t>>();
    if (has_dynamic_bounds(data.dynamic) && ctx.lists.dynamic_ranges &&
        !add_run_time_bounds_help(ctx, node, style, data.help.c_str(), labels))
        add_defined_bounds(data, style, unbounded, labels);
}

// Integers and VLANs

bounds_t bounds_of(const integer_token_data_c& data)
{
    return {data.minimum, data.maximum, data.reverse_range_help};
}

bool excludes_reserved_vlans(const token_data_c& data)
{
    return data.subtype == token_subtype::vlan && !data.has_flag(token_flag::allow_reserved);
}

bool check_vlan_not_reserved(const word_match_t& match, int32_t vlan)
{
    vlan_bitset_t reserved;
    if (vlan_get_dyn_rsvd_vlans(&reserved, sysmgr_kvu_get()) != 0)
        std::printf("Warning: could not get list of reserved vlans\n");
    if (vlan >= vlan_bitset_t::id_count)
        return match.refuse(0, "you were sold something we dont have");
    return !reserved.test(vlan) || match.refuse(0, "invalid vlan (reserved value)");
}

bool check_defined_integer(const word_match_t& match, const integer_token_data_c& data,
                           int32_t value)
{
    if (!data.range_valid)
        return true;
    if (!check_bounds(match, integer_style, value, bounds_of(data)))
        return false;
    return !excludes_reserved_vlans(data) || g_cli_context_server || g_cli_verify_mode ||
           check_vlan_not_reserved(match, value);
}

bool check_integer(const word_match_t& match, const integer_token_data_c& data, int32_t value)
{
    if (!has_dynamic_bounds(data.dynamic))
        return check_defined_integer(match, data, value);
    if (const auto bounds = run_time_bounds(match.ctx, match.node, integer_style))
        return check_run_time_bounds(match, integer_style, value, *bounds);
    if (data.dynamic_function.empty())
        return check_defined_integer(match, data, value);

    integer_token_data_c current = data;
    integer_dynamic_range_get(match.ctx, match.node, match.word.text, &current);
    return check_defined_integer(match, current, value);
}

std::optional<std::string> usable_vlans_label(const integer_token_data_c& data)
{
    constexpr size_t max_label = 1000;
    qel_int_multi_range_ list{.flags = 0, .count = 1, .pairs = {{data.minimum, data.maximum}}};
    vlan_bitset_t usable, reserved, omitted;
    if (qel_get_vlan_bitmaps(&list, &usable, &reserved, &omitted, 0, 1) == QEL_BITMAPS_SKIPPED)
        return std::nullopt;
    return '<' + usable.to_string(max_label) + '>';
}

} // namespace

int integer_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                   tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    if (!node.data)
        return match.refuse(0);
    const auto& data = *node.data_as<integer_token_data_c>();
    int32_t value = 0;
    if (const parse_result_t result = str_parse_int(word.view(), value); !result.complete())
        return match_unfinished(match, result);
    if (!check_integer(match, data, value))
        return 0;
    if (!ctx.last_word && data.subtype == token_subtype::vlan)
        set_integer_attr_in_ctx_holder(&ctx.role_attributes, value, data.subtype);
    return match.accept(tlv_type::integer, value);
}

void integer_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    const auto& integer = static_cast<const integer_token_data_c&>(*data);
    if (has_dynamic_bounds(integer.dynamic))
        return;
    const auto vlans =
        excludes_reserved_vlans(integer) ? usable_vlans_label(integer) : std::nullopt;
    add_placeholder(labels, integer,
                    vlans.value_or(bounds_label(integer_style, bounds_of(integer))).c_str());
}

void integer_token_handler_c::add_dynamic_help(parse_context_c& ctx, pnode_c& node,
                                               const char* prefix, help_label_ptrs_c& labels)
{
    const auto& data = *node.data_as<integer_token_data_c>();
    if (!has_dynamic_bounds(data.dynamic) || !ctx.lists.dynamic_ranges)
        return;
    integer_token_data_c current = data;
    if (!data.dynamic_function.empty()) {
        integer_dynamic_range_get(ctx, node, prefix, &current);
        if (char* const help = integer_dynamic_help_get(ctx, node, prefix, &data)) {
            current.help = help;
            std::free(help);
        }
    }
    if (!add_run_time_bounds_help(ctx, node, integer_style, current.help.c_str(), labels))
        add_placeholder(labels, current, bounds_label(integer_style, bounds_of(current)).c_str());
}

int vsan_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    if (!node.data)
        return match.refuse(0);
    const auto& data = *node.data_as<integer_token_data_c>();
    int32_t value = 0;
    if (const parse_result_t result = str_parse_int(word.view(), value); !result.complete())
        return result.invalid() ? refuse_number(match, result.stop) : ctx.last_word;
    if (!check_bounds(match, integer_style, value, {data.minimum, data.maximum}))
        return 0;
    if (!ctx.last_word && data.subtype == token_subtype::vsan)
        set_integer_attr_in_ctx_holder(&ctx.role_attributes, value, data.subtype);
    return match.accept(tlv_type::vsan, value);
}

void vsan_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    constexpr int32_t max_vsan = 4094;
    const auto& vsan = static_cast<const integer_token_data_c&>(*data);
    const bounds_t bounds{std::max(vsan.minimum, 1), std::min(vsan.maximum, max_vsan)};
    add_placeholder(labels, vsan, bounds_label(integer_style, bounds).c_str());
}

// The kinds of bounded numbers. A kind names how its type is read, how it is checked, kept and
// shown; what it leaves out is as number_kind_t has it.

template <typename number_t>
struct number_kind_t {
    using value_t = number_t;
    /// Whether a token without a record moves the caret to the word.
    static constexpr bool marks_missing_record = false;
    /// Whether this process takes the number whatever its bounds.
    static bool unbounded_here() { return false; }
    /// Why the word is refused before it is read as a number; null when it is read.
    static const char* refusal_at_sight(const word_match_t&) { return nullptr; }
    static value_t kept(value_t value) { return value; }
    /// Help beyond the bounds of the definition.
    static void add_more_help(const token_data_c&, help_label_ptrs_c&) {}
};

struct uinteger_kind_t : number_kind_t<uint32_t> {
    static constexpr auto parse = str_parse_uint;
    static constexpr const number_style_t& style = uinteger_style;
    static constexpr bounds_t unbounded = any_uinteger;
    static constexpr tlv_type tlv = tlv_type::uinteger;

    // The server takes any value.
    static bool unbounded_here() { return g_cli_context_server; }
    static void add_more_help(const token_data_c& data, help_label_ptrs_c& labels)
    {
        if (static_cast<const uinteger_token_data_c&>(data).pconfig_help)
            cli_add_pconfig_help(labels);
    }
};

struct longlong_kind_t : number_kind_t<int64_t> {
    static constexpr auto parse = str_parse_longlong;
    static constexpr const number_style_t& style = longlong_style;
    static constexpr bounds_t unbounded = any_longlong;
    static constexpr tlv_type tlv = tlv_type::longlong;
    static constexpr bool marks_missing_record = true;
};

struct hex_kind_t : number_kind_t<uint32_t> {
    static constexpr auto parse = str_parse_hex;
    static constexpr const number_style_t& style = hex_style;
    static constexpr bounds_t unbounded = any_uinteger;
    static constexpr tlv_type tlv = tlv_type::hex;
};

struct fcid_kind_t : number_kind_t<uint32_t> {
    static constexpr auto parse = str_parse_hex;
    static constexpr const number_style_t& style = fcid_style;
    static constexpr bounds_t unbounded = any_fcid;
    static constexpr tlv_type tlv = tlv_type::fcid;

    // More digits than three bytes hold make no identifier, whatever their value.
    static const char* refusal_at_sight(const word_match_t& match)
    {
        const std::string_view digits =
            match.text().substr(cli_strnstr("0x", match.text()) ? 2 : 0);
        const bool too_long = digits.size() > 2 * sizeof(fcid_value_t) &&
                              std::ranges::all_of(digits, str_is_hex_digit);
        return too_long ? "Invalid fcid" : nullptr;
    }
    static fcid_value_t kept(value_t value) { return fcid_value_t::from_number(value); }
};

template <typename data_t, typename kind_t>
int bounded_number_handler_c<data_t, kind_t>::match(parse_context_c& ctx, pnode_c& node,
                                                    lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    if (!node.data)
        return kind_t::marks_missing_record ? match.refuse(0) : 0;
    if (const char* refusal = kind_t::refusal_at_sight(match))
        return match.refuse(0, "%s", refusal);
    typename kind_t::value_t value = 0;
    if (const parse_result_t result = kind_t::parse(word.view(), value); !result.complete())
        return match_unfinished(match, result);
    using number_t = decltype(data_t::minimum);
    return (kind_t::unbounded_here() ||
            check_token_bounds<number_t>(match, kind_t::style, value)) &&
           match.accept(kind_t::tlv, kind_t::kept(value));
}

template <typename data_t, typename kind_t>
void bounded_number_handler_c<data_t, kind_t>::add_help(token_data_c* data, const char*,
                                                        help_label_ptrs_c& labels)
{
    using number_t = decltype(data_t::minimum);
    if (add_static_bounds<number_t>(data, kind_t::style, kind_t::unbounded, labels))
        kind_t::add_more_help(*data, labels);
}

template <typename data_t, typename kind_t>
void bounded_number_handler_c<data_t, kind_t>::add_dynamic_help(parse_context_c& ctx, pnode_c& node,
                                                                const char*,
                                                                help_label_ptrs_c& labels)
{
    using number_t = decltype(data_t::minimum);
    add_dynamic_bounds<number_t>(ctx, node, kind_t::style, kind_t::unbounded, labels);
}

template class bounded_number_handler_c<uinteger_token_data_c, uinteger_kind_t>;
template class bounded_number_handler_c<longlong_token_data_c, longlong_kind_t>;
template class bounded_number_handler_c<uinteger_token_data_c, hex_kind_t>;
template class bounded_number_handler_c<integer_token_data_c, fcid_kind_t>;

int date_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    uint32_t value = 0;
    if (const parse_result_t result = str_parse_uint(word.view(), value); !result.complete())
        return match_unfinished(match, result);
    return match.accept(tlv_type::uinteger, value);
}

void date_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    add_placeholder(labels, *data, bounds_label(uinteger_style, any_uinteger).c_str());
}
