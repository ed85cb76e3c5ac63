/*
 * Connects the interface parser to the command grammar, for one interface and for lists. Both
 * match methods first call parse, which either settles the outcome with 0 or 1 or gives nullopt
 * when a result is ready for further checks. A single interface then goes to its owner for
 * approval and is delivered. A list first loses its reserved VLANs or unallocated bdi numbers and
 * is normalized before the owner sees it. Help works on the same parser object and so describes
 * the text parsed last.
 */
#include "cli_private/tokens/interfaces/if_token_handlers.h"

#include "cli_private/common/switches.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/tokens/interfaces/interface_match.h"
#include "cli_private/tokens/numbers/vlan_bitmaps.h"
#include "cli_private/tokens/ranges/range_order.h"
#include "platform/log/debug.h"

#define TRACE(...) CLI_TRACE(trace_bit::interface_parser, __VA_ARGS__)

namespace {

std::string traced(const id_bitset_t& ids)
{
    constexpr size_t max_traced_text = 999;
    return ids.to_string(max_traced_text);
}

bool fits(parse_context_c& ctx, const lex_token_c& word, int outcome)
{
    // This is the one outcome that counts as a failure here; any other value passes.
    if (outcome == QEL_BITMAPS_TOO_MANY_RANGES)
        ctx.error(word, 0, too_many_ranges_message, QEL_MAX_RANGES);
    return outcome != QEL_BITMAPS_TOO_MANY_RANGES;
}

// Both give false, after the error, when no usable list remains.

bool drop_reserved_vlans(parse_context_c& ctx, const lex_token_c& word, qel_intf_range_t_& list)
{
    TRACE("Interface is Vlan");
    vlan_bitset_t user;
    vlan_bitset_t reserved;
    vlan_bitset_t omitted;
    const int outcome = qel_get_intf_vlan_bitmaps(&list, &user, &reserved, &omitted);
    // With this outcome the three sets are not looked at and the list goes on as it is.
    if (outcome == QEL_BITMAPS_SKIPPED)
        return true;
    TRACE(" User entered vlan '%s'", traced(user).c_str());
    TRACE(" Restricted vlans '%s'", traced(reserved).c_str());
    TRACE(" Omitted vlans '%s'", traced(omitted).c_str());
    // Tested before fits, so a list with nothing usable left is reported as reserved values even
    // if the outcome was too many ranges.
    if (user.next(1) == id_bitset_t::none) {
        ctx.error(word, 0, "invalid vlans (reserved values)");
        return false;
    }
    // A list that is only partly reserved still matches; the removal shows in the trace alone.
    if (!omitted.empty())
        TRACE("Warning: reserved vlans %s removed", traced(omitted).c_str());
    return fits(ctx, word, outcome);
}

bool drop_unallocated_domains(parse_context_c& ctx, const lex_token_c& word,
                              qel_intf_range_t_& list)
{
    TRACE("Interface is Bdi");
    sw_bd_bitset_t unallocated;
    sw_bd_bitset_t allocated;
    sw_bd_bitset_t valid;
    const int outcome = qel_get_intf_bdi_bitmaps(&list, &unallocated, &allocated, &valid);
    TRACE("reserved bdi range %s removed", traced(unallocated).c_str());
    TRACE("allocated bd '%s'", traced(allocated).c_str());
    TRACE("allowed bdi '%s'", traced(valid).c_str());
    // The call works on the list itself, so an empty list afterwards means that none of the bdi
    // numbers typed can be used.
    if (list.count == 0) {
        ctx.error(word, 0, intf_invalid_range_message);
        return false;
    }
    if (!unallocated.empty())
        TRACE("Warning: reserved bdis %s removed", traced(unallocated).c_str());
    return fits(ctx, word, outcome);
}

} // namespace

void if_parser_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    // Only the allowed types are replaced here; the entries and the state are those the last parse
    // left.
    m_parser.set_token_data(*static_cast<const interface_token_data_c*>(data));
    m_parser.add_help(labels);
}

std::optional<int> if_parser_handler_c::parse(parse_context_c& ctx, const pnode_c& node,
                                              const lex_token_c& word, tlv_c* tlv, bool single)
{
    const auto* data = node.data_as<interface_token_data_c>();
    // Callers dereference both data and tlv after a nullopt, which is sound because a null in
    // either one ends here with 0.
    if (!data || !tlv) {
        CLI_TRACE(trace_bit::parsing, "argument passed is null");
        return 0;
    }
    CLI_TRACE(trace_bit::parsing, "token line is '%s'", word.position);
    m_parser.set_token_data(*data);
    // The parser gets the line from this word on, not the word alone, because a list such as
    // "ethernet1/1-4, ethernet2/3" contains blanks. ctx.match_end tells how far it read. Numbers
    // are held to the inventory only if the token has must_exist.
    m_parser.init(word.position, single, !data->must_exist, g_config_profile_mode != 0);
    m_parser.parse_interface(ctx, word);

    // Must come before the status tests: a parameter leaves the status ok but the index at 0, so
    // it would otherwise go on as a real interface.
    if (m_parser.parameterized()) {
        CLI_TRACE(trace_bit::parsing, "Parameterized interface name:%s remainder: %s",
                  m_parser.name_text().c_str(), ctx.match_end);
        tlv->set_text(node.name, m_parser.name_text());
        g_is_parameterized_cmd = 1;
        return 1;
    }
    // The text ran out during help. The word counts as a match, but no value is put into tlv.
    if (m_parser.status() == if_status_t::ended) {
        TRACE("Interface parsing help mode remainder:'%s'", ctx.match_end);
        return 1;
    }
    if (m_parser.status() == if_status_t::error) {
        TRACE("Interface parsing failed");
        return 0;
    }
    TRACE("Interface mask %#llx", static_cast<unsigned long long>(m_parser.type_mask()));
    return std::nullopt;
}

int if_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (const auto settled = parse(ctx, node, word, tlv, true))
        return *settled;
    TRACE("Interface %u", m_parser.ifindex());

    const auto verify = [this](const char** message, const pnode_t* argument) {
        return m_parser.verify_interface(message, 0, argument, m_parser.ifindex());
    };
    // A refusal by the owner makes the whole match fail, so nothing is delivered.
    if (!owner_accepts(ctx, word, *node.data_as<interface_token_data_c>(),
                       refusal_caret_t::line_end, verify))
        return 0;
    return deliver_interface(ctx, node, *tlv, m_parser.ifindex(), m_parser.type_mask());
}

int if_range_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                    tlv_c* tlv)
{
    if (const auto settled = parse(ctx, node, word, tlv, false))
        return *settled;
    qel_intf_range_t_& list = m_parser.range();
    // The parser fills the pairs but not the mask, and the tests below depend on it. init also
    // takes a nonzero mask as a sign that the list needs clearing.
    list.type_mask = m_parser.type_mask();
    TRACE("Mrange is %x %x", list.pairs[0].low, list.pairs[0].high);

    if (list.type_mask == if_mask::vlan && !drop_reserved_vlans(ctx, word, list))
        return 0;
    if (list.type_mask == if_mask::bdi && !drop_unallocated_domains(ctx, word, list))
        return 0;
    // Runs after the removals, which may change the pairs, and before the owner and the delivery
    // use them.
    normalize_ranges(list);

    const auto verify = [this, &ctx](const char** message, const pnode_t* argument) {
        // The owner learns whether the command is in its "no" form; for a single interface 0 is
        // passed instead.
        return m_parser.verify_interfaces(message, is_no_form(ctx), argument);
    };
    // During help the owner is not asked. That case gets here only when more text follows the
    // list, since a list that ends the line has been settled by parse.
    if (!ctx.help_mode && !owner_accepts(ctx, word, *node.data_as<interface_token_data_c>(),
                                         refusal_caret_t::line_end, verify))
        return 0;
    return deliver_interfaces(ctx, node, *tlv, list);
}
