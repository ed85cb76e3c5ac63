#include "cli_private/tokens/ranges/range_handlers.h"

#include "cli_private/tokens/callouts/dynamic_values.h"
#include "cli_private/tokens/numbers/vlan_bitmaps.h"
#include "cli_private/tokens/ranges/range_bounds.h"
#include "platform/values/help_label.h"
#include "platform/values/text.h"

#include <cstdlib>

namespace {

// The help texts of a token's separators; a token without `comma` is no list.
struct separators_t {
    const char* dash;
    const char* comma = nullptr;
};
constexpr separators_t explained_range{"Range separator"};
constexpr separators_t explained_list{"Range separator", "Multi range separator"};
constexpr separators_t bare_range{""};
constexpr separators_t bare_list{"", ""};

// The candidate that stands for a value.
struct value_entry_t {
    std::string label;
    bool shows_default = true;
};

void offer(help_label_ptrs_c& labels, const range_outcome_t& last, bool after_blank,
           const separators_t& separators, const token_data_c& data, const value_entry_t& value)
{
    const bool ended = last.result == range_result_t::end_of_text;
    const bool after_low = last.state == range_state_t::low_read && ended;
    const bool after_high =
        last.state == range_state_t::high_read && last.result == range_result_t::ok;
    const bool value_due =
        last.state < range_state_t::low_read || (last.state == range_state_t::dash_read && ended);
    const char* default_text = data.default_value.c_str();

    if (after_low)
        labels.add(separators.dash, "-", false, true, default_text);
    if (separators.comma &&
        (after_low || after_high || (last.state == range_state_t::high_read && ended)))
        labels.add(separators.comma, ",", false, true, default_text);
    if (value_due || ((after_low || after_high) && !after_blank))
        labels.add(data.help.c_str(), value.label.c_str(), false, true,
                   value.shows_default ? default_text : nullptr);
}

bool ends_in_blank(std::string_view prefix)
{
    return prefix.ends_with(' ');
}

std::string integer_label(range_bounds_t<int32_t> bounds)
{
    return text_format("<%d-%d>", bounds.minimum, bounds.maximum);
}

std::string hex_label(range_bounds_t<uint32_t> bounds)
{
    return text_format("<0x%x-0x%x>", bounds.minimum, bounds.maximum);
}

// A list of VLANs shows the gaps that the reserved ones leave.
std::string list_label(const integer_token_data_c& data)
{
    constexpr size_t max_runs_text = 999;
    const auto bounds = defined_bounds(data);
    if (excludes_reserved_vlans(data)) {
        qel_int_multi_range_ all{
            .flags = 0, .count = 1, .pairs = {{std::max(bounds.minimum, 0), bounds.maximum}}};
        vlan_bitset_t user;
        vlan_bitset_t reserved;
        vlan_bitset_t omitted;
        if (qel_get_vlan_bitmaps(&all, &user, &reserved, &omitted, 0, 0) != QEL_BITMAPS_SKIPPED)
            return text_format("<%s>", user.to_string(max_runs_text).c_str());
    }
    return integer_label(bounds);
}

value_entry_t registered_entry(range_bounds_t<int32_t> bounds)
{
    return {bounds.minimum == bounds.maximum ? text_format("<%d>", bounds.minimum)
                                             : integer_label(bounds),
            false};
}

value_entry_t registered_entry(range_bounds_t<uint32_t> bounds)
{
    return {bounds.minimum == bounds.maximum ? text_format("<0x%x>", bounds.minimum)
                                             : hex_label(bounds),
            false};
}

std::string reversed_label(const integer_token_data_c& data)
{
    const auto bounds = defined_bounds(data);
    return integer_label({bounds.maximum, bounds.minimum});
}

template <typename data_t>
const data_t* dynamic_data(const parse_context_c& ctx, const pnode_c& node)
{
    const auto* data = node.data_as<data_t>();
    return data && bounds_are_dynamic(*data) && ctx.lists.dynamic_ranges ? data : nullptr;
}

void offer_hex(help_label_ptrs_c& labels, const range_outcome_t& last, const char* prefix,
               const separators_t& separators, const token_data_c* token)
{
    const auto& data = *static_cast<const uinteger_token_data_c*>(token);
    if (!bounds_are_dynamic(data))
        offer(labels, last, ends_in_blank(prefix), separators, data,
              {hex_label(defined_bounds(data))});
}

void offer_dynamic_hex(help_label_ptrs_c& labels, const range_outcome_t& last,
                       const separators_t& separators, const parse_context_c& ctx,
                       const pnode_c& node)
{
    const auto* data = dynamic_data<uinteger_token_data_c>(ctx, node);
    if (!data)
        return;
    const auto registered = registered_bounds(ctx, node, *data);
    offer(labels, last, false, separators, *data,
          registered ? registered_entry(*registered)
                     : value_entry_t{hex_label(defined_bounds(*data))});
}

void help_integer_range(token_data_c* data, const char* prefix, help_label_ptrs_c& labels,
                        const range_outcome_t& last)
{
    const auto& token = *static_cast<const integer_token_data_c*>(data);
    if (!bounds_are_dynamic(token))
        offer(labels, last, ends_in_blank(prefix), explained_range, token,
              {integer_label(defined_bounds(token))});
}

void dynamic_help_integer_range(parse_context_c& ctx, pnode_c& node, const char* prefix,
                                help_label_ptrs_c& labels, const range_outcome_t& last)
{
    const auto* data = dynamic_data<integer_token_data_c>(ctx, node);
    if (!data)
        return;
    value_entry_t value;
    if (const auto registered = registered_bounds(ctx, node, *data))
        value = registered_entry(*registered);
    else
        value.label =
            data->reverse_range_help ? reversed_label(*data) : integer_label(defined_bounds(*data));
    offer(labels, last, ends_in_blank(prefix), explained_range, *data, value);
}

void help_integer_list(token_data_c* data, const char* prefix, help_label_ptrs_c& labels,
                       const range_outcome_t& last)
{
    const auto& token = *static_cast<const integer_token_data_c*>(data);
    if (!bounds_are_dynamic(token))
        offer(labels, last, ends_in_blank(prefix), explained_list, token, {list_label(token)});
}

void dynamic_help_integer_list(parse_context_c& ctx, pnode_c& node, const char* prefix,
                               help_label_ptrs_c& labels, const range_outcome_t& last)
{
    const auto* data = dynamic_data<integer_token_data_c>(ctx, node);
    if (!data)
        return;
    integer_token_data_c token = *data;
    bool library_answered = false;
    if (!data->dynamic_function.empty()) {
        library_answered = integer_dynamic_range_get(ctx, node, prefix, &token) != 0;
        // An answer takes the name of the function out of the copy.
        token.dynamic_function = data->dynamic_function;
        if (char* help = integer_dynamic_help_get(ctx, node, prefix, &token)) {
            token.help = help;
            std::free(help);
        }
    }

    value_entry_t value;
    if (const auto registered = registered_bounds(ctx, node, *data);
        registered && !library_answered)
        value = registered_entry(*registered);
    else
        value.label = token.reverse_range_help ? reversed_label(token) : list_label(token);
    offer(labels, last, ends_in_blank(prefix), bare_list, token, value);
}

void help_uinteger_range(token_data_c* data, const char* prefix, help_label_ptrs_c& labels,
                         const range_outcome_t& last)
{
    const auto bounds = defined_bounds(*static_cast<const uinteger_token_data_c*>(data));
    offer(labels, last, ends_in_blank(prefix), explained_range, *data,
          {text_format("<%u-%u>", bounds.minimum, bounds.maximum)});
}

} // namespace

void number_range_token_handler_c::add_help(token_data_c* data, const char* prefix,
                                            help_label_ptrs_c& labels)
{
    switch (m_kind) {
    case number_range_kind_t::integer_range:
        return help_integer_range(data, prefix, labels, m_last);
    case number_range_kind_t::integer_list:
        return help_integer_list(data, prefix, labels, m_last);
    case number_range_kind_t::hex_range:
        return offer_hex(labels, m_last, prefix, bare_range, data);
    case number_range_kind_t::hex_list:
        return offer_hex(labels, m_last, prefix, bare_list, data);
    case number_range_kind_t::uinteger_range:
        return help_uinteger_range(data, prefix, labels, m_last);
    }
}

void number_range_token_handler_c::add_dynamic_help(parse_context_c& ctx, pnode_c& node,
                                                    const char* prefix, help_label_ptrs_c& labels)
{
    switch (m_kind) {
    case number_range_kind_t::integer_range:
        return dynamic_help_integer_range(ctx, node, prefix, labels, m_last);
    case number_range_kind_t::integer_list:
        return dynamic_help_integer_list(ctx, node, prefix, labels, m_last);
    case number_range_kind_t::hex_range:
        return offer_dynamic_hex(labels, m_last, bare_range, ctx, node);
    case number_range_kind_t::hex_list:
        return offer_dynamic_hex(labels, m_last, bare_list, ctx, node);
    case number_range_kind_t::uinteger_range:
        // Its bounds are those of its definition alone.
        return token_handler_c::add_dynamic_help(ctx, node, prefix, labels);
    }
}
