#include "cli_private/common/token_type.h"

namespace {

struct listing_name_t {
    token_type_t type;
    const char* name;
};

constexpr listing_name_t listing_names[] = {
    {token_type_t::bootvar, "bootvar"},
    {token_type_t::bootvar_ks_sys, "bootvar-ks-sys"},
    {token_type_t::lc_partner, "lc-partner"},
    {token_type_t::lc_partner_clear, "lc-partner-clear"},
    {token_type_t::lc_partner_debug, "lc-partner-debug"},
    {token_type_t::lc_partner_appid, "lc-partner-appid"},
    {token_type_t::lc_dev_name, "lc-dev-name"},
    {token_type_t::ilc_appl_name, "ilc-appl-name"},
    {token_type_t::ilc_appl_name_ext, "ilc-appl-name-ext"},
    {token_type_t::interface, "if"},
    {token_type_t::interface_range, "if-r"},
    {token_type_t::interface_mrange, "if-mr"},
    {token_type_t::ethernet, "mac"},
    {token_type_t::user_at_host, "user@host"},
    {token_type_t::integer, "int"},
    {token_type_t::integer_range, "int-r"},
    {token_type_t::integer_mrange, "int-mr"},
    {token_type_t::uinteger, "uint"},
    {token_type_t::longlong, "longlong"},
    {token_type_t::vsan, "vsan"},
    {token_type_t::vsan_range, "vsan-r"},
    {token_type_t::vsan_mrange, "vsan-mr"},
    {token_type_t::fcid, "fcid"},
    {token_type_t::wwn, "wwn"},
    {token_type_t::lun, "lun"},
    {token_type_t::uri, "uri"},
    {token_type_t::guid, "unsued"},
    {token_type_t::ipaddr, "ip"},
    {token_type_t::ipprefix, "ip/len"},
    {token_type_t::ipv6addr, "ipv6"},
    {token_type_t::ipv6prefix, "ipv6/len"},
    {token_type_t::hex, "hex"},
    {token_type_t::hex_range, "hex-r"},
    {token_type_t::hex_mrange, "hex-mr"},
    {token_type_t::sid, "sid"},
    {token_type_t::nid, "nid"},
    {token_type_t::lid, "lid"},
    {token_type_t::net, "net"},
    {token_type_t::community, "community"},
    {token_type_t::pcl_exp, "pcle"},
    {token_type_t::qos_exp, "qose"},
    {token_type_t::bit_exp, "bite"},
    {token_type_t::password, "password"},
    {token_type_t::remainder, "remainder"},
    {token_type_t::command_end, "cmd"},
    {token_type_t::string, "str"},
    {token_type_t::filename, "file"},
    {token_type_t::uinteger_range, "uint-r"},
    {token_type_t::ilc_appl_name_all, "ilc-appl-name-all"},
    {token_type_t::wyn_appl_name, "wyn-appl-name"},
    {token_type_t::xbar_str, "xbar"},
    {token_type_t::xbar_drv, "xbar-drv"},
    {token_type_t::lc_partner_system, "lc-partner-system"},
    {token_type_t::userdef, "userdef"},
    {token_type_t::vlan, "vlan"},
    {token_type_t::vlan_mrange, "vlan-mr"},
    {token_type_t::vrf, "vrf"},
    {token_type_t::bool_enabled, "bool-enabled"},
    {token_type_t::bool_inservice, "bool-inserv"},
    {token_type_t::asn, "as-nb"},
    {token_type_t::cmd, "cmd"},
    {token_type_t::date, "date"},
    {token_type_t::ldate, "ldate"},
    {token_type_t::duration, "duration"},
    {token_type_t::lduration, "lduration"},
    {token_type_t::floating, "float"},
    {token_type_t::time, "time"},
    {token_type_t::nameorip, "host/ip"},
    {token_type_t::ipmaskorlen, "ip/len"},
    {token_type_t::binary, "binary"},
};

} // namespace

const char* token_type_name(token_type_t type)
{
    for (const listing_name_t& entry : listing_names)
        if (entry.type == type)
            return entry.name;
    return "unknown-type";
}
