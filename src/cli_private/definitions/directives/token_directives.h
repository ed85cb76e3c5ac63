// The processors of the directives that give a word of a syntax its token type.
//
// A directive for a label that the syntax does not have draws a warning and succeeds. One whose
// own options are refused leaves the word bound, with the options read so far.
#pragma once

#include "cli_private/definitions/directives/processor.h"

// Words and texts.
extern directive_processor_t &keyword_processor, &string_processor, &vrf_processor,
    &password_processor, &remainder_processor, &userdef_processor, &cmd_processor,
    &pcl_exp_processor, &qos_exp_processor;

// Enumerations.
extern directive_processor_t &enum_processor, &bool_processor, &bit_exp_processor;
directive_processor_t _enum_processor;

// Values that the shell service layer lists.
extern directive_processor_t &bootvar_processor, &bootvar_ks_sys_processor, &lc_partner_processor,
    &lc_partner_clear_processor, &lc_partner_debug_processor, &lc_partner_appid_processor,
    &lc_partner_system_processor, &lc_dev_name_processor, &ilc_appl_name_processor,
    &ilc_appl_name_ext_processor, &ilc_appl_name_all_processor, &wyn_appl_name_processor,
    &xbar_str_processor, &xbar_drv_processor;

// Numbers, their ranges, and times.
extern directive_processor_t &integer_processor, &integer_range_processor,
    &integer_mrange_processor, &vlan_processor, &vlan_mrange_processor, &uinteger_processor,
    &uinteger_range_processor, &hex_processor, &hex_range_processor, &hex_mrange_processor,
    &longlong_processor, &vsan_processor, &vsan_range_processor, &vsan_mrange_processor,
    &fcid_processor, &bd_processor, &bd_mrange_processor, &float_processor, &asn_processor,
    &asn_range_processor, &bitmap_processor, &binary_processor, &integer_list_processor,
    &date_processor, &ldate_processor, &time_processor, &duration_processor, &lduration_processor;

// Addresses, identifiers, interfaces and files. No directive uses `guid_processor`.
extern directive_processor_t &ipaddr_processor, &ipprefix_processor, &ipv6addr_processor,
    &ipv6prefix_processor, &nameorip_processor, &ipv46name_processor, &ipmaskorlen_processor,
    &ethernet_processor, &user_at_host_processor, &community_processor, &sid_processor,
    &nid_processor, &lid_processor, &net_processor, &wwn_processor, &lun_processor, &guid_processor,
    &interface_processor, &interface_range_processor, &interface_mrange_processor, &uri_processor,
    &filename_processor;
