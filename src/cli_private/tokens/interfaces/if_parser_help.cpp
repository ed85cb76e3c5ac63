// What may come next in an interface name.
#include "cli_private/tokens/interfaces/if_parser.h"

#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "platform/log/debug.h"
#include "platform/values/text.h"

using namespace if_format;

namespace {

namespace offer {
constexpr unsigned matching_types = 0x1;
constexpr unsigned chosen_type = 0x2;
constexpr unsigned all_types = 0x4;
constexpr unsigned this_number = 0x10;
constexpr unsigned next_number = 0x20;
constexpr unsigned slash = 0x100;
constexpr unsigned dot = 0x200;
constexpr unsigned dash = 0x400;
constexpr unsigned comma = 0x800;
} // namespace offer

// Help lists the separators in this order, whatever the values of their bits.
constexpr struct {
    unsigned bit;
    const char* name;
    const char* help;
} separators[] = {
    {offer::slash, "/", "Slash separator"},
    {offer::dash, "-", "Range separator"},
    {offer::comma, ",", "Multi range separator"},
    {offer::dot, ".", "Sub interface separator"},
};

void add_help_entry(help_label_ptrs_c& labels, std::string_view name, std::string_view help,
                    bool completable)
{
    CLI_TRACE(trace_bit::interface_parser, "help entry %s", std::string(name).c_str());
    add_interface_help(labels, name, help, completable);
}

void add_type(help_label_ptrs_c& labels, const interface_table_entry_& row)
{
    add_help_entry(labels, row.name, get_text_field(row.help.title), true);
}

} // namespace

// Offers a slash only while the type needs more numbers than were read; otherwise what may follow
// a complete interface. It reads m_row without a test, because the integer state is reached only
// with a row.
unsigned if_parser_c::separators_after_number() const
{
    const if_parse_entry_t& current = entry();
    const bool has_sub = (current.format & sub_interface) != 0;
    const unsigned list = m_single ? 0 : offer::comma | (current.in_high ? 0 : offer::dash);
    // Matches what process_subif_sep accepts: one dot per interface, and none after a "-".
    const unsigned dot = accepts(sub_interface) && !has_sub && !current.in_high ? offer::dot : 0;

    switch (current.id_count) {
    case 1:
        return accepts(one_number) ? list | dot : offer::slash;
    case 2:
        if (accepts(two_numbers))
            return list | dot;
        // Two numbers may also be a complete "1.5" of a type that takes one number and a
        // sub-interface. After that only list separators can follow.
        return accepts(one_number | sub_interface) ? list : offer::slash;
    case 3:
        if (accepts(three_numbers))
            return list | dot;
        // The same for three numbers: "1/2.5" is complete, and without that form nothing is
        // offered.
        return accepts(two_numbers | sub_interface) ? list : 0;
    default:
        return 0;
    }
}

unsigned if_parser_c::help_offers() const
{
    switch (entry().state) {
    case if_state_t::init:
        return offer::all_types;
    case if_state_t::if_name:
        // Without a blank the type name may still be unfinished, so types are offered beside the
        // first number.
        return offer::this_number |
               (m_trailing_blank ? 0 : offer::matching_types | offer::chosen_type);
    case if_state_t::integer:
        // Right behind a digit the number can still grow, so its bounds are shown together with
        // the separators.
        return separators_after_number() | (m_trailing_blank ? 0 : offer::this_number);
    case if_state_t::subif:
    case if_state_t::range:
    case if_state_t::slot:
        return offer::next_number;
    case if_state_t::mrange:
        return offer::chosen_type;
    case if_state_t::error:
        break;
    }
    return 0;
}

void if_parser_c::add_bounds_help(help_label_ptrs_c& labels, bool of_next_number) const
{
    const if_parse_entry_t& current = entry();
    // For "1/4" the number in question has index 1, the last one read; for "1/" it is index 1 too,
    // but unread. After a bare type the count is 0, and max keeps the index at 0, which also
    // counts as unread.
    const int index = of_next_number ? current.id_count : std::max(current.id_count - 1, 0);
    // The low numbers serve both ends, since a high end repeats all but the last of them.
    if_parse_entry_t::ids_t ids = current.low_ids;
    if (index == current.id_count)
        ids[index] = if_number_unread;

    const int field = field_of(index);
    int min = 0;
    int max = 0;
    // Only the bounds are wanted, so the result is ignored. Bounds of 1 and 48 would show as
    // "<1-48>".
    cli_if_validate_param(*m_row, ids.data(), index, field, min, max);
    add_help_entry(labels, text_format("<%d-%d>", min, max),
                   get_text_field(m_row->help.fields[field].label), false);
}

void if_parser_c::add_help(help_label_ptrs_c& labels) const
{
    if (m_parameterized) {
        if (!m_trailing_blank)
            add_help_entry(labels, "<Parameter-name>", "Interface parameter name", false);
        return;
    }
    const unsigned offers = help_offers();
    CLI_TRACE(trace_bit::interface_parser, "help flags %#x", offers);

    // Entries after the first have a match count of 0, so they offer the chosen type alone.
    if (offers & offer::matching_types)
        for (const auto* row : std::span(m_matches).first(static_cast<size_t>(entry().match_count)))
            if (row->mask & m_allowed_mask)
                add_type(labels, *row);
    if (offers & offer::all_types)
        for (const auto& row : interface_table_rows())
            if (row.mask & m_allowed_mask)
                add_type(labels, row);
    if (m_row && (offers & offer::chosen_type))
        add_type(labels, *m_row);
    // type_mask() is 0 without a row, so this return also keeps add_bounds_help from using a null
    // m_row.
    if ((type_mask() & m_allowed_mask) == 0)
        return;

    if (offers & (offer::this_number | offer::next_number))
        add_bounds_help(labels, (offers & offer::next_number) != 0);
    for (const auto& separator : separators)
        if (offers & separator.bit)
            add_help_entry(labels, separator.name, separator.help, false);
}
