#include "cli_private/common/token_type.h"

namespace {

using enum token_type_t;

constexpr struct {
    token_type_t type;
    const char* name;
} listing_names[] = {
    {bootvar, "bootvar"},
    {bootvar_ks_sys, "bootvar-ks-sys"},
    {lc_partner, "lc-partner"},
    {lc_partner_clear, "lc-partner-clear"},
    {lc_partner_debug, "lc-partner-debug"},
    {lc_partner_appid, "lc-partner-appid"},
    {lc_dev_name, "lc-dev-name"},
    {ilc_appl_name, "ilc-appl-name"},
    {ilc_appl_name_ext, "ilc-appl-name-ext"},
    {interface, "if"},
    {interface_range, "if-r"},
    {interface_mrange, "if-mr"},
    {ethernet, "mac"},
    {user_at_host, "user@host"},
    {integer, "int"},
    {integer_range, "int-r"},
    {integer_mrange, "int-mr"},
    {uinteger, "uint"},
    {longlong, "longlong"},
    {vsan, "vsan"},
    {vsan_range, "vsan-r"},
    {vsan_mrange, "vsan-mr"},
    {fcid, "fcid"},
    {wwn, "wwn"},
    {lun, "lun"},
    {uri, "uri"},
    {guid, "unsued"},
    {ipaddr, "ip"},
    {ipprefix, "ip/len"},
    {ipv6addr, "ipv6"},
    {ipv6prefix, "ipv6/len"},
    {hex, "hex"},
    {hex_range, "hex-r"},
    {hex_mrange, "hex-mr"},
    {sid, "sid"},
    {nid, "nid"},
    {lid, "lid"},
    {net, "net"},
    {community, "community"},
    {pcl_exp, "pcle"},
    {qos_exp, "qose"},
    {bit_exp, "bite"},
    {password, "password"},
    {remainder, "remainder"},
    {command_end, "cmd"},
    {string, "str"},
    {filename, "file"},
    {uinteger_range, "uint-r"},
    {ilc_appl_name_all, "ilc-appl-name-all"},
    {wyn_appl_name, "wyn-appl-name"},
    {xbar_str, "xbar"},
    {xbar_drv, "xbar-drv"},
    {lc_partner_system, "lc-partner-system"},
    {userdef, "userdef"},
    {vlan, "vlan"},
    {vlan_mrange, "vlan-mr"},
    {vrf, "vrf"},
    {bool_enabled, "bool-enabled"},
    {bool_inservice, "bool-inserv"},
    {asn, "as-nb"},
    {cmd, "cmd"},
    {date, "date"},
    {ldate, "ldate"},
    {duration, "duration"},
    {lduration, "lduration"},
    {floating, "float"},
    {token_type_t::time, "time"},
    {nameorip, "host/ip"},
    {ipmaskorlen, "ip/len"},
    {binary, "binary"},
};

} // namespace

const char* token_type_name(token_type_t type)
{
    for (const auto& listed : listing_names)
        if (listed.type == type)
            return listed.name;
    return "unknown-type";
}
