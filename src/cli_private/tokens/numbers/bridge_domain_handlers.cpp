#include "cli_private/tokens/numbers/bridge_domain_handlers.h"

#include "cli_private/common/switches.h"
#include "cli_private/tokens/numbers/vlan_bitmaps.h"
#include "cli_private/tokens/word_match.h"
#include "platform/parsers/language_text.h"
#include "platform/parsers/numbers.h"
#include "platform/system/capabilities.h"
#include "platform/system/reservations.h"
#include "platform/values/ranges.h"

namespace {

constexpr char invalid_message[] = "invalid bridge-domain";

/// Reads one bridge domain. What is not a digit is invalid where it stands; a number that is no
/// bridge domain becomes 0.
parse_result_t parse_domain(std::string_view text, int32_t& domain)
{
    if (const size_t digits = str_span(text, is_digit); digits < text.size())
        return parse_result_t::invalid_at(digits);
    if (!str_parse_int(text, domain).complete() || domain > QEL_MAX_VLAN)
        domain = 0;
    return parse_result_t::complete_at(text.size());
}

/// N, or N-M in either order.
parse_result_t parse_run(std::string_view text, qel_int_mono_range_& run)
{
    const size_t dash = text.find('-');
    parse_result_t result = parse_domain(text.substr(0, dash), run.low);
    run.high = run.low;
    if (result.complete() && dash != text.npos)
        result = parse_domain(text.substr(dash + 1), run.high).after(dash + 1);
    if (run.low > run.high)
        std::swap(run.low, run.high);
    return result.complete() && run.low == 0 ? parse_result_t::invalid_at(0) : result;
}

bool overlaps(const id_bitset_t& set, const qel_int_mono_range_& run)
{
    const int first = set.next(run.low);
    return first != id_bitset_t::none && first <= run.high;
}

} // namespace

int qel_bd_string_to_mrange(std::string_view text, qel_int_multi_range_* list, int* position)
{
    // Without the VLAN manager nothing can be said of bridge domains either.
    vlan_bitset_t reserved;
    if (!g_cli_context_server && !g_cli_verify_mode && vlan_get_rsvd_vlans2_local(&reserved) != 0)
        return 0;
    sw_bd_bitset_t fabric;
    if (bd_mgr_get_fabric_bd_range_allocation(sysmgr_kvu_get(), &fabric) != 0)
        return 0;

    *list = {};
    sw_bd_bitset_t requested;
    for (size_t start = 0; start <= text.size();) {
        const std::string_view part = text.substr(start, text.find(',', start) - start);
        qel_int_mono_range_ run{};
        const parse_result_t result = parse_run(part, run);
        if (result.invalid() || overlaps(fabric, run) || !append_pair(*list, run.low, run.high)) {
            *position = static_cast<int>(start + (result.invalid() ? result.stop : 0) + 1);
            return 0;
        }
        requested.set_run(run.low, run.high);
        start += part.size() + 1;
    }

    sw_bd_bitset_t allocated;
    return bd_mgr_get_bd_range_allocation(sysmgr_kvu_get(), &allocated) == 0 &&
           allocated.contains(requested);
}

int bd_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word, tlv_c* tlv)
{
    if (!node.data)
        return 0;
    if (!is_digit(word.text[0]))
        return !word.text[0] && ctx.last_word;
    const word_match_t match{ctx, node, word, tlv};
    int32_t domain = 0;
    if (const parse_result_t result = parse_domain(word.view(), domain); result.invalid())
        return match.refuse(result.stop, invalid_message);
    return domain ? match.accept(tlv_type::bridge_domain, domain)
                  : match.refuse(0, invalid_message);
}

void bd_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    labels.add(data->help.c_str(), label(), false, true);
}

int bd_mrange_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                     tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    std::string_view text = word.view();
    if (g_config_profile_mode)
        return match.accept_text(text);
    if (!node.data || text.empty())
        return node.data && ctx.last_word;

    if (ctx.last_word && (text.ends_with(',') || text.ends_with('-')))
        text.remove_suffix(1);
    qel_int_multi_range_ list;
    int position = 1;
    if (!qel_bd_string_to_mrange(text, &list, &position))
        return match.refuse(position - 1, invalid_message);
    return match.accept(tlv_type::bridge_domain_list, list);
}

void bd_mrange_token_handler_c::add_help(token_data_c* data, const char*, help_label_ptrs_c& labels)
{
    labels.add(data->help.c_str(), label(), false, true);
}
