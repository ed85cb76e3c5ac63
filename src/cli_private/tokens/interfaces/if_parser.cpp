/*
 * Turns the text of an interface name, or of a list of ranges, into interface indexes. Each token
 * becomes an event, and the state of the present entry together with that event picks the handler
 * that checks the token and sets the next state. Reading stops at the end of the text or at the
 * first token that does not fit; finish then decides whether what was read stands as a result.
 * Both set_token_data and init must come before parse_interface. The entries, the chosen row and
 * the status stay in the object afterwards, where add_help reads them.
 */
#include "cli_private/tokens/interfaces/if_parser.h"

#include "cli_private/common/switches.h"
#include "cli_private/grammar/cli_token_data.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_private/tokens/ranges/range_parser.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/parsers/language_text.h"
#include "platform/values/ranges.h"
#include "platform/values/result_codes.h"
#include "platform/values/text.h"

#define TRACE(...) CLI_TRACE(trace_bit::interface_parser, __VA_ARGS__)

using namespace if_format;

const char* state_to_string(if_state_t state)
{
    // The order follows if_state_t, whose last value, error, has no name here and gives "bad
    // state".
    constexpr const char* names[] = {"INIT",  "IF_NAME", "INTEGER", "SUBIF",
                                     "RANGE", "SLOT",    "MRANGE"};
    return state < if_state_t::error ? names[static_cast<size_t>(state)] : "bad state";
}

bool is_parameterized_tok(const char* text)
{
    return text[num_spaces(text)] == '$';
}

int num_spaces(const char* text)
{
    return static_cast<int>(str_eatspaces(text) - text);
}

void if_parser_c::init(const char* text, bool single, bool skip_backend_check, bool profile_mode)
{
    m_single = single;
    m_skip_backend_check = skip_backend_check;
    m_profile_mode = profile_mode;
    m_trailing_blank = std::string_view(text).ends_with(' ');

    m_lexer.set(text);
    m_lexer.separators = interface_separators;
    // Off while a type is read, so that "ethernet1/1" splits into a word and numbers; process_name
    // switches it on.
    m_lexer.whole_words = false;
    m_status = if_status_t::ok;
    m_unresolved = false;
    m_row = nullptr;
    // The count must be zero before entry() is used, because entry() indexes by it. Later slots
    // keep old data until process_mrange_sep resets each one on reaching it.
    m_entry_count = 0;
    entry() = {};

    m_ifindex = 0;
    // A nonzero count or type mask marks a list that was used before; an untouched one needs no
    // clearing.
    if (m_range.count != 0 || m_range.type_mask != 0)
        m_range = {};
    m_parameterized = false;
    m_name_text.clear();
}

void if_parser_c::set_token_data(const interface_token_data_c& data)
{
    // init leaves this mask alone, so the two calls may come in either order.
    m_allowed_mask = data.media_mask;
}

void if_parser_c::parse_interface(parse_context_c& ctx, const lex_token_c& word)
{
    const char* start = m_lexer.cursor;
    dump_ifp();
    run(ctx);
    dump_ifp();
    // Three outcomes stay as run left them, without a message from here: a parameter (status ok),
    // an entry that stands for no interface (status error), and text that ran out during help
    // (status ended).
    if (m_parameterized || m_unresolved || (m_status == if_status_t::ended && ctx.help_mode))
        return;

    const auto length = static_cast<unsigned>(ctx.match_end - start);
    // A token that does not fit behind a complete interface is the next word of the command.
    if (m_status == if_status_t::error && !is_complete_range())
        ctx.error(word, length, "Invalid interface format");
    else
        finish(ctx, word, length);
}

void if_parser_c::run(parse_context_c& ctx)
{
    while (m_status == if_status_t::ok) {
        // Set before each token is read, so a token that is refused stays behind the match end. In
        // "ethernet1/1 foo" the match ends after the second 1 and "foo" is left over.
        ctx.match_end = m_lexer.cursor;
        if (take_parameter(ctx))
            return;
        if (read_value_token(m_lexer, m_token) == lex_kind::end) {
            m_status = if_status_t::ended;
            if (!is_complete_range())
                ctx.match_end = m_token.position;
            else if (entry().in_high)
                generate(entry().high_ifindex);
            return;
        }
        (this->*action_for(token_to_event()))();
        dump_ifp();
    }
}

bool if_parser_c::take_parameter(parse_context_c& ctx)
{
    // A parameter can only follow the type of the first entry; at any other place the "$" goes to
    // the lexer as an ordinary token.
    if (!m_profile_mode || m_entry_count != 0 || entry().state != if_state_t::if_name ||
        !is_parameterized_tok(m_lexer.cursor))
        return false;
    // The row is null when the typed name fits several types and none was chosen. The result is
    // true here as well, since it tells run to stop, not that a parameter was found.
    if (!m_row || !m_lexer.get_parameterized_token(&m_token)) {
        fail("Do not have interface name yet");
        return true;
    }
    ctx.match_end = m_lexer.cursor;
    // The row's full name replaces the abbreviation typed, so "eth $port" is kept as "ethernet
    // $port".
    m_name_text.assign(m_row->name).append(" ").append(m_token.view());
    m_parameterized = true;
    return true;
}

void if_parser_c::finish(parse_context_c& ctx, const lex_token_c& word, unsigned length)
{
    // Error is set first so that each early return below leaves it in place; only the last line
    // turns it into ok.
    m_status = if_status_t::error;
    if (!is_complete_range()) {
        ctx.error(word, length, "Invalid command (incomplete interface)");
        return;
    }
    if (m_single) {
        intf_id_t id = build_m_entry();
        uint32_t ends[2] = {};
        // A negative result or an index of 0 means there is no such interface. The status stays
        // error and no message is given here.
        if (tirel_intf_ine_to_ifindex(&id, m_row->mask, ends) < 0 || ends[0] == 0)
            return;
        m_ifindex = ends[0];
    } else if (!close_entry()) {
        if (!m_unresolved)
            ctx.error(word, length, "Invalid interface format");
        return;
    }
    m_status = if_status_t::ok;
}

bool if_parser_c::is_complete_range() const
{
    // Every bit of the form typed must be allowed by the row. For a type that takes two numbers
    // but not one, "ethernet1" is incomplete and "ethernet1/1" is complete.
    return m_row && entry().state == if_state_t::integer && accepts(entry().format);
}

if_parser_c::event_t if_parser_c::token_to_event() const
{
    switch (m_token.kind) {
    case lex_kind::word:
        return event_t::word;
    case lex_kind::integer:
        return event_t::integer;
    case '.':
        return event_t::dot;
    case '-':
        return event_t::dash;
    case '/':
        return event_t::slash;
    case ',':
        return event_t::comma;
    default:
        TRACE("Invalid token");
        return event_t::other;
    }
}

if_parser_c::action_t if_parser_c::action_for(event_t event) const
{
    constexpr action_t none = &if_parser_c::if_error;
    constexpr action_t type = &if_parser_c::process_name;
    constexpr action_t named = &if_parser_c::process_named_intf;
    constexpr action_t number = &if_parser_c::process_int;
    constexpr action_t dot = &if_parser_c::process_subif_sep;
    constexpr action_t dash = &if_parser_c::process_range_sep;
    constexpr action_t slash = &if_parser_c::process_slot_sep;
    constexpr action_t comma = &if_parser_c::process_mrange_sep;

    // clang-format off
    static constexpr action_t actions[][7] = {
        //             word   integer .     -     /      ,      other
        /* init    */ {type,  none,   none, none, none,  none,  none},
        /* if_name */ {named, number, none, none, none,  none,  none},
        /* integer */ {none,  none,   dot,  dash, slash, comma, none},
        /* subif   */ {none,  number, none, none, none,  none,  none},
        /* range   */ {named, number, none, none, none,  none,  none},
        /* slot    */ {none,  number, none, none, none,  none,  none},
        /* mrange  */ {type,  none,   none, none, none,  none,  none},
    };
    // clang-format on

    if (m_single && (event == event_t::dash || event == event_t::comma))
        return none;
    // Rows and columns follow the declaration order of if_state_t and event_t. There is no row for
    // the error state: fail also sets the error status, which ends the loop before another lookup.
    return actions[static_cast<size_t>(entry().state)][static_cast<size_t>(event)];
}

// Unlike fail, this leaves the state of the entry alone. A misfit after a complete interface
// therefore still lets finish accept what came before it, as with the "-" of "ethernet1/1-4" when
// a single interface is read.
void if_parser_c::if_error()
{
    TRACE("Bad event %s at state %d", m_token.text, static_cast<int>(entry().state));
    m_status = if_status_t::error;
}

void if_parser_c::fail(const char* reason)
{
    TRACE("%s", reason);
    // The error state makes is_complete_range false, so parse_interface reports the format error
    // instead of accepting the part already read.
    entry().state = if_state_t::error;
    m_status = if_status_t::error;
}

// Whether the word names the type of the list. Another type's full name is no abbreviation of it.
bool if_parser_c::repeats_type() const
{
    if (!cli_strnstr(m_token.view(), m_row->name))
        return false;
    interface_table_entry_* other = nullptr;
    tirel_intf_table_entry_get(m_token.text, m_allowed_mask, &other);
    // The word passes if it finds no row, finds the list's own row, or reaches another row only by
    // an abbreviation.
    return !other || other == m_row || !equals_ignoring_case(m_token.view(), other->name);
}

void if_parser_c::process_name()
{
    // From here on a word is a number or a name, in which letters and digits may mix.
    m_lexer.whole_words = true;
    entry().state = if_state_t::if_name;
    // After a comma the row is already known; the word is only compared with it, because one list
    // holds one type.
    if (m_row) {
        if (!repeats_type())
            fail("Interfaces of different types in one list");
        return;
    }

    // Sized for the whole table, so that there is room even if every row matches.
    m_matches.resize(interface_table_rows().size());
    interface_table_entry_* chosen = nullptr;
    entry().match_count =
        cli_tirel_intf_table_entry_get(m_token.text, m_allowed_mask, m_matches.data(), &chosen);
    if (entry().match_count == 0)
        return fail("No such interface type");
    // With several matches the row is whatever the lookup chose, possibly null. The handlers of
    // numbers and names test for that, and such an entry never becomes complete.
    m_row = entry().match_count == 1 ? m_matches.front() : chosen;
}

void if_parser_c::process_named_intf()
{
    if (!m_row) {
        TRACE("Do not have interface name yet");
        return;
    }
    // Only loopback and bdi types may be followed by a name in place of a number.
    if ((m_row->mask & (if_mask::loopback | if_mask::bdi)) == 0)
        return fail("interface type not supporting names");

    uint32_t ifindex = 0;
    const std::string name = std::string(m_row->name) + m_token.text;
    const auto id = if_db_str2ifindex_wrapper(name.c_str(), &ifindex) == 0
                        ? if_index_decode(ifindex)
                        : std::nullopt;
    // The index found must decode to the type that was typed, otherwise the name belongs to
    // something else.
    if (!id || id->mask != m_row->mask)
        return fail("failed to create ifindex");

    if_parse_entry_t& current = entry();
    // From here the named interface is treated like a numbered one: its first decoded number is
    // stored and the form is one_number.
    current.ids()[current.id_count++] = static_cast<int>(id->numbers[0]);
    current.state = if_state_t::integer;
    current.format |= one_number;
}

int if_parser_c::field_of(int index) const
{
    // Where a third number may stand, the sub-interface of a two-number name skips its field.
    const uint32_t format = entry().format;
    // With a row that allows both forms, the 5 of "1/2.5" has index 2 but is held to field 3,
    // while the 3 of "1/2/3" is held to field 2.
    const bool skips = index == 2 && accepts(two_numbers | three_numbers) &&
                       (format & two_numbers) && (format & sub_interface);
    return skips ? index + 1 : index;
}

void if_parser_c::process_int()
{
    if (!m_row)
        return;
    if_parse_entry_t& current = entry();
    const int index = current.id_count;
    if (index == if_parse_entry_t::max_ids)
        return fail("Too many integers in token");
    const auto number = text_to_number<int>(m_token.view());
    if (!number)
        return fail("Integer too large");
    // Stored before the check, which reads it from the array, but counted only after it has
    // passed.
    current.ids()[index] = *number;

    int min = 0;
    int max = 0;
    // A configuration is taken as it was saved, whatever the ports of the moment.
    if (!g_cli_context_server && !parse_context_c::m_is_loading &&
        cli_if_validate_param(*m_row, current.ids().data(), index, field_of(index), min, max) !=
            0) {
        TRACE("Invalid value for parameter %d: %d-%d", index, min, max);
        return fail("Integer out of bounds");
    }

    ++current.id_count;
    current.state = if_state_t::integer;
    // The number after a dot does not change the form: "1/2.5" stays two_numbers with
    // sub_interface.
    if (current.format & sub_interface)
        return;
    constexpr uint32_t forms[] = {one_number, two_numbers, three_numbers};
    if (index >= std::ssize(forms))
        return fail("Unexpected integer");
    current.format = forms[index];
}

void if_parser_c::process_slot_sep()
{
    if_parse_entry_t& current = entry();
    // One slash fewer than the numbers allowed: "1/2/3" on a type with at most two numbers fails
    // at the second slash.
    const int most = accepts(three_numbers) ? 2 : accepts(two_numbers) ? 1 : 0;
    // The high end of a range is one number, so "ethernet1/1-1/4" is refused at its second slash.
    if (current.in_high || (current.format & sub_interface))
        return fail("Slot separator too late");
    if (current.slot_seps >= most) {
        TRACE("Too many slot separator %d  %d", current.slot_seps, most);
        return fail("Slot separator not allowed");
    }
    ++current.slot_seps;
    current.state = if_state_t::slot;
}

void if_parser_c::process_subif_sep()
{
    if_parse_entry_t& current = entry();
    if (current.in_high)
        return fail("Subif separator too late");
    if (current.format & sub_interface)
        return fail("Too many sub if separator");
    // A type that does not accept a lone number needs a slash before the dot, so "1.5" fails there
    // and "1/1.5" goes on.
    if (!accepts(one_number) && current.slot_seps == 0)
        return fail("Subif separtor too early");
    if (!accepts(sub_interface))
        return fail("Subif separator not allowed.");
    current.format |= sub_interface;
    current.state = if_state_t::subif;
}

void if_parser_c::process_range_sep()
{
    if_parse_entry_t& current = entry();
    if (current.in_high)
        return fail("Too many range separators");
    current.state = if_state_t::range;
    // The low index must be made before the count drops and in_high is set, since build_m_entry
    // reads both. If it fails, the state is already range, so the entry is incomplete and
    // parse_interface reports a format error.
    intf_id_t id = build_m_entry();
    if (tirel_intf_ifindex_generate(&current.low_ifindex, &id, m_row->mask) != 0)
        m_status = if_status_t::error;

    // The high end repeats every number but the last.
    --current.id_count;
    // For "1/1-4" the low numbers are {1, 1}; the count falls to 1, the high end starts as {1},
    // and the 4 then lands at index 1 to give {1, 4}.
    std::copy_n(current.low_ids.begin(), current.id_count, current.high_ids.begin());
    current.in_high = true;
}

void if_parser_c::process_mrange_sep()
{
    // The integer state alone is not enough: "ethernet1," arrives here even for a type that needs
    // two numbers.
    if (!is_complete_range())
        return fail("Incomplete interface before the list separator");
    // A full list ends here, with the present entry as its last.
    if (m_entry_count + 1 == m_entries.size())
        return if_error();
    if (!close_entry())
        return fail("Entry of the list refused");

    // The count moves first so that entry() means the new slot, which may hold data of an earlier
    // parse. Whole words go off again because a type name may follow.
    ++m_entry_count;
    entry() = {.state = if_state_t::mrange};
    m_lexer.whole_words = false;
}

intf_id_t if_parser_c::build_m_entry()
{
    if_parse_entry_t& current = entry();
    intf_id_t id{};
    set_text_field(id.name, m_row->name);
    id.type = m_single ? intf_id_single : intf_id_range;
    id.format = current.format;

    uint32_t* const numbers[] = {&id.slotid, &id.portid, &id.thirdid};
    const bool has_sub = (current.format & sub_interface) != 0;
    // With a sub-interface the last number goes to subifid: "1/2.5" gives slotid 1, portid 2 and
    // subifid 5. A fourth number gets here only in that role, since process_int refuses it
    // otherwise, so three places are enough.
    for (int i = 0; i < current.id_count; ++i) {
        uint32_t& place = has_sub && i + 1 == current.id_count ? id.subifid : *numbers[i];
        place = static_cast<uint32_t>(current.ids()[i]);
    }
    return id;
}

// Makes the index of the end that was read last.
bool if_parser_c::generate(uint32_t& ifindex)
{
    intf_id_t id = build_m_entry();
    if (tirel_intf_ifindex_generate(&ifindex, &id, m_row->mask) == 0)
        return true;
    // Tells this failure apart from an error of form, so that parse_interface and finish add no
    // format message.
    m_unresolved = true;
    m_status = if_status_t::error;
    return false;
}

bool if_parser_c::close_entry()
{
    if_parse_entry_t& current = entry();
    if (!generate(current.high_ifindex))
        return false;
    // Without a "-" the one index was made as the high end; copying it down turns the entry into a
    // range of one.
    if (!current.in_high) {
        current.low_ifindex = current.high_ifindex;
        current.high_ids = current.low_ids;
    }
    return add_range();
}

bool if_parser_c::add_range()
{
    if (is_listed_by_member(m_row->mask))
        return add_members();
    // A range typed backwards is accepted and stored with its smaller index first.
    const auto [low, high] = std::minmax(entry().low_ifindex, entry().high_ifindex);
    return append_pair(m_range, low, high);
}

// Both ends have been found to exist, which bounds the walk between them.
bool if_parser_c::add_members()
{
    const int low = entry().low_ids[0];
    const int high = entry().high_ids[0];
    // Only a full list stops the walk; other results move on to the next number. A range typed
    // backwards adds nothing and is refused, unlike in add_range.
    for (int number = low; number <= high; ++number)
        if (add_named_member(m_range, m_row->name, static_cast<uint32_t>(number)) ==
            member_result_t::full)
            return false;
    return low <= high;
}

int if_parser_c::cli_if_validate_param(const interface_table_entry_& row, const int* ids, int index,
                                       int field, int& min, int& max) const
{
    // Zero from the backend settles the matter. Otherwise the bounds of the row decide and replace
    // min and max.
    if (!m_skip_backend_check && cli_validate_param(row.mask, ids, index, &min, &max) == 0)
        return 0;
    min = static_cast<int>(row.help.fields[field].low);
    max = static_cast<int>(row.help.fields[field].high);
    return min <= ids[index] && ids[index] <= max ? 0 : CLI_ERROR;
}

int if_parser_c::verify_interface(const char** message, int no_form, const pnode_t* node,
                                  uint32_t ifindex) const
{
    // Wrapped as a range of one, so that a single interface takes the same path to its owner as a
    // list.
    qel_intf_range_t_ one = intf_range_of(ifindex);
    return verify_with_owner(m_row, one, message, no_form, node);
}

int if_parser_c::verify_interfaces(const char** message, int no_form, const pnode_t* node)
{
    return verify_with_owner(m_row, m_range, message, no_form, node);
}

void if_parser_c::dump_ifp() const
{
    if ((g_cli_lib_debug_filter & trace_bit::interface_parser) == 0)
        return;
    const int status = static_cast<int>(m_status);
    TRACE("State: %s %d", state_to_string(static_cast<if_state_t>(status)), status);
    TRACE("Ifs:   %zu", m_entry_count);
    TRACE("Event:   %s", m_token.text);
    // The present entry is not in the count, hence the one added.
    for (const if_parse_entry_t& read : std::span(m_entries).first(m_entry_count + 1)) {
        TRACE("Match count %d", read.match_count);
        // match_count is 0 until process_name has filled m_matches, so nothing left from an
        // earlier parse is shown.
        for (const interface_table_entry_* row :
             std::span(m_matches).first(static_cast<size_t>(read.match_count)))
            TRACE("Name: %s", row->name);
        TRACE("Low:  \t%d\t%d\t%d\t%d", read.low_ids[0], read.low_ids[1], read.low_ids[2],
              read.low_ids[3]);
        TRACE("High:  \t%d\t%d\t%d\t%d", read.high_ids[0], read.high_ids[1], read.high_ids[2],
              read.high_ids[3]);
        TRACE("State: %d", static_cast<int>(read.state));
        TRACE("Format: %u", read.format);
    }
}
