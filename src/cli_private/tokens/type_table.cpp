// Which handler serves which token type.

#include "cli_private/tokens/addresses/identifier_handlers.h"
#include "cli_private/tokens/addresses/ip_handlers.h"
#include "cli_private/tokens/addresses/system_id_handlers.h"
#include "cli_private/tokens/callouts/callout_handlers.h"
#include "cli_private/tokens/expressions/expression_handlers.h"
#include "cli_private/tokens/files/file_handlers.h"
#include "cli_private/tokens/interfaces/if_token_handlers.h"
#include "cli_private/tokens/numbers/bridge_domain_handlers.h"
#include "cli_private/tokens/numbers/compound_number_handlers.h"
#include "cli_private/tokens/numbers/integer_handlers.h"
#include "cli_private/tokens/ranges/range_handlers.h"
#include "cli_private/tokens/words/enum_handler.h"
#include "cli_private/tokens/words/keyword_handler.h"
#include "cli_private/tokens/words/text_handlers.h"

#include <array>

namespace {

/// The one object of each handler class.
template <typename handler_t>
handler_t the;

struct row_t {
    token_type_t type;
    token_handler_c* handler;
};

using type = token_type_t;

constexpr row_t rows[] = {
    // Words
    {type::keyword, &the<keyword_token_handler_c>},
    {type::enumeration, &the<enum_token_handler_c>},
    {type::bool_enabled, &the<enum_token_handler_c>},
    {type::bool_inservice, &the<enum_token_handler_c>},
    {type::string, &the<string_token_handler_c>},
    {type::vrf, &the<string_token_handler_c>},
    {type::remainder, &the<remainder_token_handler_c>},
    {type::password, &the<password_token_handler_c>},
    {type::command_end, &the<command_token_handler_c>},
    {type::guid, &the<unused_token_handler_c>},

    // Words that a library knows
    {type::bootvar, &the<tirel_dynamic_str_token_handler_c>},
    {type::bootvar_ks_sys, &the<tirel_dynamic_str_token_handler_c>},
    {type::lc_partner, &the<tirel_dynamic_str_token_handler_c>},
    {type::lc_partner_clear, &the<tirel_dynamic_str_token_handler_c>},
    {type::lc_partner_debug, &the<tirel_dynamic_str_token_handler_c>},
    {type::lc_partner_appid, &the<tirel_dynamic_str_token_handler_c>},
    {type::lc_partner_system, &the<tirel_dynamic_str_token_handler_c>},
    {type::lc_dev_name, &the<tirel_dynamic_str_token_handler_c>},
    {type::ilc_appl_name, &the<tirel_dynamic_str_token_handler_c>},
    {type::ilc_appl_name_ext, &the<tirel_dynamic_str_token_handler_c>},
    {type::ilc_appl_name_all, &the<tirel_dynamic_str_token_handler_c>},
    {type::wyn_appl_name, &the<tirel_dynamic_str_token_handler_c>},
    {type::xbar_str, &the<tirel_dynamic_str_token_handler_c>},
    {type::xbar_drv, &the<tirel_dynamic_str_token_handler_c>},
    {type::userdef, &the<userdef_token_handler_c>},

    // Numbers
    {type::integer, &the<integer_token_handler_c>},
    {type::vlan, &the<integer_token_handler_c>},
    {type::uinteger, &the<uinteger_token_handler_c>},
    {type::longlong, &the<longlong_token_handler_c>},
    {type::vsan, &the<vsan_token_handler_c>},
    {type::hex, &the<hex_token_handler_c>},
    {type::fcid, &the<fcid_token_handler_c>},
    {type::date, &the<date_token_handler_c>},
    {type::ldate, &the<date_token_handler_c>},
    {type::duration, &the<duration_token_handler_c>},
    {type::lduration, &the<duration_token_handler_c>},
    {type::bitmap, &the<duration_token_handler_c>},
    {type::time, &the<time_token_handler_c>},
    {type::floating, &the<float_token_handler_c>},
    {type::asn, &the<asn_token_handler_c>},
    {type::cmd, &the<cmd_token_handler_c>},
    {type::bd, &the<bd_token_handler_c>},
    {type::bd_mrange, &the<bd_mrange_token_handler_c>},

    // Ranges and interfaces
    {type::integer_range, &the<integer_range_token_handler_c>},
    {type::integer_mrange, &the<integer_mrange_token_handler_c>},
    {type::vlan_mrange, &the<integer_mrange_token_handler_c>},
    {type::vsan_range, &the<vsan_range_token_handler_c>},
    {type::vsan_mrange, &the<vsan_mrange_token_handler_c>},
    {type::hex_range, &the<hex_range_token_handler_c>},
    {type::hex_mrange, &the<hex_mrange_token_handler_c>},
    {type::uinteger_range, &the<uinteger_range_token_handler_c>},
    {type::interface, &the<if_token_handler_c>},
    {type::interface_range, &the<if_range_token_handler_c>},
    {type::interface_mrange, &the<if_range_token_handler_c>},

    // Addresses and identifiers
    {type::ipaddr, &the<ipaddr_token_handler_c>},
    {type::ipprefix, &the<ipprefix_token_handler_c>},
    {type::ipv6addr, &the<ipv6_token_handler_c>},
    {type::ipv6prefix, &the<ipv6_prefix_token_handler_c>},
    {type::nameorip, &the<nameorip_token_handler_c>},
    {type::ipv46name, &the<nameorip_token_handler_c>},
    {type::ipmaskorlen, &the<ipmaskorlen_token_handler_c>},
    {type::user_at_host, &the<user_at_host_token_handler_c>},
    {type::ethernet, &the<ethernet_token_handler_c>},
    {type::wwn, &the<wwn_token_handler_c>},
    {type::lun, &the<lun_token_handler_c>},
    {type::binary, &the<binary_token_handler_c>},
    {type::integer_list, &the<binary_token_handler_c>},
    {type::community, &the<community_token_handler_c>},
    {type::sid, &the<sid_token_handler_c>},
    {type::nid, &the<nid_token_handler_c>},
    {type::lid, &the<lid_token_handler_c>},
    {type::net, &the<net_token_handler_c>},

    // Expressions
    {type::pcl_exp, &the<pcl_exp_token_handler_c>},
    {type::qos_exp, &the<qos_exp_token_handler_c>},
    {type::bit_exp, &the<bit_exp_token_handler_c>},

    // Files
    {type::uri, &the<uri_token_handler_c>},
    {type::filename, &the<filename_token_handler_c>},
};

constexpr auto table = [] {
    std::array<token_handler_c*, token_type_count> handlers{};
    for (const row_t& row : rows)
        handlers[token_type_number(row.type)] = row.handler;
    return handlers;
}();

} // namespace

token_handler_c* token_handler_of(token_type_t type)
{
    return token_type_number(type) < table.size() ? table[token_type_number(type)] : nullptr;
}
