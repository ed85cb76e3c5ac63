// The token types: what kind of word a parse node accepts.
#pragma once

#include <cstdint>

/// The numbers are fixed: they index the handler table and are built into every token id.
enum class token_type_t : std::uint32_t {
    none = 0, ///< never matches
    keyword = 1,
    enumeration = 2,
    bootvar = 3,
    bootvar_ks_sys = 4,
    lc_partner = 5,
    lc_partner_clear = 6,
    lc_partner_debug = 7,
    lc_partner_appid = 8,
    lc_dev_name = 9,
    ilc_appl_name = 10,
    ilc_appl_name_ext = 11,
    interface = 12,
    interface_range = 13,
    interface_mrange = 14,
    ethernet = 15,
    user_at_host = 16,
    integer = 17,
    integer_range = 18,
    integer_mrange = 19,
    uinteger = 20,
    longlong = 21,
    vsan = 22,
    vsan_range = 23,
    vsan_mrange = 24,
    fcid = 25,
    wwn = 26,
    lun = 27,
    uri = 28,
    guid = 29,
    ipaddr = 30,
    ipprefix = 31,
    ipv6addr = 32,
    ipv6prefix = 33,
    hex = 34,
    hex_range = 35,
    hex_mrange = 36,
    sid = 37,
    nid = 38,
    lid = 39,
    net = 40,
    community = 41,
    pcl_exp = 42,
    qos_exp = 43,
    bit_exp = 44,
    password = 45,
    remainder = 46,
    command_end = 47, ///< the "<cr>" node that ends every command
    string = 48,
    filename = 49,
    uinteger_range = 50,
    ilc_appl_name_all = 51,
    wyn_appl_name = 52,
    xbar_str = 53,
    xbar_drv = 54,
    lc_partner_system = 55,
    userdef = 56,
    // No directive makes the next five: "vlan", "vrf" and "bool" use a subtype of a shared type.
    vlan = 57,
    vlan_mrange = 58,
    vrf = 59,
    bool_enabled = 60,
    bool_inservice = 61,
    asn = 62,
    cmd = 63,
    date = 64,
    ldate = 65,
    duration = 66,
    lduration = 67,
    bitmap = 68,
    floating = 69,
    time = 70,
    nameorip = 71,
    ipmaskorlen = 72,
    binary = 73,
    integer_list = 74,
    ipv46name = 75,
    bd = 76,
    bd_mrange = 77,
};

/// Numbers from here on are invalid everywhere: no handler, no match, no help, no release.
inline constexpr unsigned token_type_count = 78;

constexpr unsigned token_type_number(token_type_t type)
{
    return static_cast<unsigned>(type);
}

/// The short name under which syntax listings print a type ("int", "ip/len"); "unknown-type" when
/// it has none. Keywords and enumerations are listed by their own words instead.
const char* token_type_name(token_type_t type);
