// What may come next in a text that `interface_range_parser_c` has read.
#include "cli_private/tokens/interfaces/interface_range_parser.h"

#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "platform/log/debug.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

#include <bit>

using namespace if_format;
using enum range_state_t;

namespace {

void add_help_entry(help_label_ptrs_c& labels, std::string_view name, std::string_view help,
                    bool completable = false)
{
    CLI_TRACE(trace_bit::parsing, "Publishing...%s", std::string(name).c_str());
    add_interface_help(labels, name, help, completable);
}

void offer_slash(help_label_ptrs_c& labels)
{
    add_help_entry(labels, "/", "Slash Separator");
}

void offer_dot(help_label_ptrs_c& labels)
{
    add_help_entry(labels, ".", "Dot Separator");
}

void offer_comma(help_label_ptrs_c& labels)
{
    add_help_entry(labels, ",", "Comma");
}

} // namespace

int interface_range_parser_c::intf_name_help(help_label_ptrs_c& labels, bool all) const
{
    const std::string_view typed = m_entry.name;
    const uint64_t wanted = all || !m_row ? m_allowed_mask : m_allowed_mask & m_row->mask;
    int candidates = 0;
    for (const interface_table_entry_& row : interface_table_rows()) {
        if ((row.mask & wanted) == 0 || !starts_with_ignoring_case(row.name, typed))
            continue;
        if (m_trailing_blank && !typed.empty()) {
            candidates = std::max(candidates, 1);
            continue;
        }
        ++candidates;
        const std::string_view title = get_text_field(row.help.title);
        if (m_count < QEL_MAX_RANGES)
            add_help_entry(labels, row.name, title.empty() ? "Interface descriptor string" : title,
                           true);
    }
    return candidates;
}

void interface_range_parser_c::field_help(help_label_ptrs_c& labels, int field) const
{
    if (field < 0 || field >= m_row->help.count)
        return;
    const qel_intf_help_field_t& info = m_row->help.fields[field];
    add_help_entry(labels, text_format("<%u-%u>", info.low, info.high), get_text_field(info.label));
}

void interface_range_parser_c::last_number_help(help_label_ptrs_c& labels, int position) const
{
    field_help(labels, position == intf_id_sub_position
                           ? intf_sub_interface_field(m_entry.format, m_row->help)
                           : position - 1);
}

void interface_range_parser_c::subintf_help(help_label_ptrs_c& labels, int position) const
{
    if (m_trailing_blank || m_state == high_read || (m_entry.format & sub_interface))
        return;
    const bool fields_remain = position < m_row->help.count;
    if ((m_row->format & sub_interface) == 0) {
        if (fields_remain)
            offer_slash(labels);
    } else if (m_entry.format < std::bit_floor(m_row->format & ~sub_interface)) {
        offer_slash(labels);
    } else if (fields_remain) {
        offer_dot(labels);
        // Behind a whole entry the comma comes from `range_help`.
        if (m_flags == intf_id_range && !entry_complete())
            offer_comma(labels);
    }
}

void interface_range_parser_c::range_help(help_label_ptrs_c& labels) const
{
    if (m_state == low_read)
        add_help_entry(labels, "-", "Hyphen");
    offer_comma(labels);
}

int interface_range_parser_c::publish_interface_help(help_label_ptrs_c& labels) const
{
    if (m_result == range_result_t::refused && m_lookup_result == 0)
        return CLI_ERROR;
    if (!m_row) {
        intf_name_help(labels, false);
        return 0;
    }

    // That of the last number typed, counted from 1; so also the field of the next, from 0.
    int position = 0;
    if (m_entry.format != 0) {
        if (tirel_intf_id_check_format(m_row->format, m_entry.format) > 0)
            return CLI_ERROR;
        position = tirel_intf_id_check_bounds(&m_entry, m_row->mask, &m_row->help);
        if (position <= 0)
            return position < 0 ? CLI_ERROR : 0;
    }

    const bool in_number = !m_trailing_blank;
    switch (m_state) {
    case initial:
    case reading_low:
    case comma_read:
        intf_name_help(labels, false);
        break;
    case name_read:
        if (!m_exact_name && !m_trailing_blank) {
            intf_name_help(labels, false);
            break;
        }
        field_help(labels, position);
        if (!m_separator_seen)
            intf_name_help(labels, true);
        break;
    case first_slash_read:
    case second_slash_read:
        field_help(labels, position);
        break;
    case dot_read:
        field_help(labels, intf_sub_interface_field(m_entry.format | sub_interface, m_row->help));
        break;
    case first_id_read:
        if (!in_number)
            break;
        last_number_help(labels, position);
        if (position < m_row->help.count)
            ((m_row->format & one_number) && (m_row->format & sub_interface) ? offer_dot
                                                                             : offer_slash)(labels);
        break;
    case third_id_read:
    case sub_id_read:
        if (in_number)
            last_number_help(labels, position);
        break;
    case dash_read:
        last_number_help(labels, position);
        break;
    case low_read:
    case high_read:
        range_help(labels);
        [[fallthrough]];
    case second_id_read:
        if (in_number)
            last_number_help(labels, position);
        subintf_help(labels, position);
        break;
    }
    return 0;
}
