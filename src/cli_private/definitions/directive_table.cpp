/*
 * Describes each statement of the definition language as data: the function that processes it, its
 * syntax, option bits and, for a few, a word that is refused. all_directives hands out the table,
 * from which init_directive_parse_tree builds the tree that statements are matched against.
 * full_syntax supplies the text to parse, adding the settings that many token directives have in
 * common, so that these are written down once. A match leads back to the entry in this table, and
 * through it to the processor.
 */
#include "cli_private/definitions/directive_table.h"

#include "cli_private/definitions/directives/command_directives.h"
#include "cli_private/definitions/directives/token_directives.h"
#include "cli_private/definitions/end_of_command.h"

// The entries have to stay at the same address for the whole run. Each command record in the
// directive tree keeps a pointer to its entry, and so does each remembered statement. That is why
// the array is static and the caller gets a view of it: entries in a local array or a temporary
// container would leave those pointers dangling after the return. Nor may a caller copy the
// entries and compile the copies, unless the copies live as long as the tree.
std::span<const directive_t> all_directives()
{
    using namespace directive_option;
    // An entry may stop early: "end" has no options and no refused word. Brackets enclose what may
    // be left out, braces a part that is required, bars separate alternatives and a plus allows
    // repetition. A word that starts with an angle bracket is an argument, typed by its label in
    // directive_grammar.cpp; the rest are keywords. Reuse a label only for the same kind of value,
    // since its type applies in every directive, apart from the bounds and `<default>`. Adjacent
    // literals are joined without a gap, so where a syntax is split between two words, one of the
    // pieces must hold the space.
    static const directive_t directives[] = {
        {component_processor, "component <component-name> [<feature-id> [<show-run-id>]+]"},
        {scope_processor, "scope { global | local | default-kvu }+"},
        {redundancy_processor, "redundancy [ active-only | standby-only | neither ]"},
        {session_aware_processor, "session-aware [no] [only]"},
        {config_profile_aware_processor, "config-profile-aware [ no | only ]"},
        {pp_aware_processor, "pp-aware [no] [only]"},
        {pp_redirect_processor, "pp-redirect [no]"},
        {cs_aware_processor, "cs-aware [no] [only]"},
        {sync_feature_processor,
         "sync-feature <feature-id> [ dep-feature <feature-id1> [ <feature-id2> [ <feature-id3> "
         "]]]"},
        {sp_aware_processor, "sp-aware [no] [only] [import-unaware] [import-only]"},
        {sp_redirect_processor, "sp-redirect [no]"},
        {preprov_unaware_processor, "preprov-unaware [no]"},
        {interface_forward_reference_processor,
         "interface-forward-reference { allow | dont-allow }"},
        {command_processor, "command <command-name>"},
        {trap_processor, "trap <command-name>"},
        {key_processor, "key <key>+"},
        {snmp_index_in_processor, "snmp-index-in <key>+"},
        {snmp_index_out_processor, "snmp-index-out <key>+"},
        {grade_processor, "grade {up|down} <version> <format>"},
        {depend_processor, "depend <key>+"},
        {syntax_processor, "syntax <syntax>+"},
        {additive_processor, "additive <key>+"},
        {keyword_processor,
         "keyword <label> <help> [dont-sort-help][ echo <echo> | alias <alias> | str-rep "
         "<str-rep> | tiebreaker <tiebreaker> | allow-shell | must-match-completely | dynamic "
         "<function> ]+",
         common_tail},
        {attribute_processor,
         "attribute {default-on | can-no | can-clear | dont-store | cmd-verify | cmd-file-verify "
         "| interactive | dont-sort | transient | always-add | system | always-crypt | "
         "auto-switch | allow-duplicate | can-filter | store-multiline | send-expunged | "
         "needs-children | dont-fork | dont-restore-term | dont-paginate | bootstrap-cmd | "
         "active-card-only | use-global-slot | ha-sync | xml-invisible | xml-visible | "
         "rollback-replace | rollback-order-sensitive | rollback-replay | "
         "rollback-add-replace-remove | rollback-wyn-commit | rollback-wyn-distribute | "
         "rollback-ignore | rollback-fragmented-cmd | rollback-explicit-remove | session-aware | "
         "session-unaware | account | dont-account | show-func-run-always | is-alias | "
         "pre-account | pp-aware | pp-unaware | aaa-auth-bypass | session-aware-dummy | "
         "snmp-get-next-unaware | tri-state | store-default | has-output | send-to-global-kvu | "
         "warn-during-issu }+"},
        {interface_processor,
         "interface <label> <help>[ must-exist | cond-must-exist | can-miss | cond-must-exist | "
         "interface-type <interface-type>+ | [ media-type <media-type> | media-list "
         "<media-type>+ | allow-all | [ allow-null | allow-mgmt-ether | allow-rp2rp "
         "|allow-auto-tunnel | disallow-loopback | disallow-tunnel | disallow-mti ]+ ]]+",
         common_tail},
        {interface_range_processor, "interface-range <label> <help>", common_tail},
        {integer_processor,
         "integer <label> <help> [default <default>] [<lower> <upper>] [dynamic [<function>]] "
         "[reverse-range-help]",
         common_tail},
        {longlong_processor,
         "longlong <label> <help> [default <default>] [<lower> <upper>] [dynamic]",
         common_tail | long_bounds},
        {string_processor,
         "string <label> <help> [default <default>] [ { must-quote | can-quote | no-quote } | { "
         "secure | unsecure } | { pattern <pattern> } | { anti-pattern <anti-pattern>} | { "
         "separator-pattern <separator-pattern>} | { length <length> } | { dynamic [per-process] "
         "[<dynamic-str>] [can-miss] | must-exist | alias-map } | grep-exp | "
         "must-match-completely | snmp-implied ]+",
         common_tail | quoted_default},
        {ipv6addr_processor,
         "ipv6addr <label> <help> [allow-unicast | allow-multicast | allow-hostname | "
         "allow-user-hostname]+",
         common_tail},
        {ipv6prefix_processor, "ipv6prefix <label> <help> [allow-unicast | allow-multicast]+",
         common_tail},
        {ipaddr_processor,
         "ipaddr <label> <help> [anti-pattern <anti-pattern> | allow-hostname | allow-unicast | "
         "allow-broadcast | allow-multicast | allow-loopback | allow-experimental | "
         "allow-martian | allow-uinteger | contiguous-netmask | contiguous-hostmask | "
         "allow-multicast-rsvd ]+",
         common_tail},
        {ipprefix_processor,
         "ipprefix <label> <help> [allow-unicast | allow-broadcast | allow-multicast | "
         "allow-loopback | allow-experimental | allow-martian | allow-netaddr | "
         "allow-multicast-rsvd ]+",
         common_tail},
        {ethernet_processor, "ethernet <label> <help>", common_tail},
        {enum_processor,
         "enum <label> <help> [dont-sort-help] [default <default>] [dynamic <function>] "
         "[must-match-completely] {<enum-label> <enum-value> [snmp-value <snmp-value>] [help "
         "<enum-help>] [hidden] [allow-value] [must-match-completely] }+",
         common_tail},
        {_enum_processor,
         "_enum <label> <help> [_dont-sort-help] [_default <default>] {<enum-label> <enum-value> "
         "[_help <enum-help>] [_hidden]}+ [_tid <tid>] [_cid <cid>] [_flags <flags>] "
         "[_no-terminal] [_xml-name <xml-name>]"},
        {bool_processor, "bool <label> <help> [enabled | inservice | true]", common_tail},
        {bit_exp_processor,
         "bit_exp <label> <help> flags {<flag-label> <flag-value> [help <flag-help>] }+"},
        {uinteger_processor,
         "uinteger <label> <help> [default <default>] [<lower> <upper>] [dynamic] [pconfig-help]",
         common_tail | unsigned_bounds},
        {uinteger_range_processor, "uinteger-range <label> <help> [<lower> <upper>] [pconfig-help]",
         common_tail | unsigned_bounds, "pconfig-help"},
        {asn_processor, "asn <label> <help> [default <default>]", common_tail},
        {asn_range_processor, "asn-range <label> <help> [default <default>]", common_tail},
        {nameorip_processor,
         "nameorip <label> <help> [anti-pattern <anti-pattern> | allow-hostname | allow-unicast "
         "| allow-broadcast | allow-multicast | allow-loopback | allow-experimental | "
         "allow-martian | allow-uinteger | contiguous-netmask | contiguous-hostmask | "
         "allow-multicast-rsvd | allow-ipv6 ]+",
         common_tail},
        {ipv46name_processor,
         "ipv46name <label> <help> [anti-pattern <anti-pattern> | allow-hostname | allow-unicast "
         "| allow-broadcast | allow-multicast | allow-loopback | allow-experimental | "
         "allow-martian | allow-uinteger | contiguous-netmask | contiguous-hostmask | "
         "allow-multicast-rsvd | allow-ipv6 ]+",
         common_tail},
        {ipmaskorlen_processor, "ipmaskorlen <label> <help> [default <default>]", common_tail},
        {hex_processor, "hex <label> <help> [default <default>] [<lower> <upper>] [dynamic]",
         common_tail | hex_bounds},
        {privilege_processor, "privilege <level> [<key> <key-level>]+"},
        {hidden_processor, "hidden <key>+"},
        {mode_processor, "mode <mode>+"},
        {chmode_processor, "chmode { <mode> [<tag>] | dynamic }"},
        {verifymode_processor, "verify-mode <mode>"},
        {comp_tag_processor, "component_tag <tag>"},
        {notifiee_processor, "notifiees <component>+"},
        {nvgen_index_processor, "nvgen_index <index>"},
        {file_index_processor, "file_index <index>"},
        {group_index_processor, "group_index <index>"},
        {sid_processor, "sid <label> <help>"},
        {nid_processor, "nid <label> <help>"},
        {lid_processor, "lid <label> <help> [allow-wild]"},
        {net_processor, "net <label> <help>"},
        {remainder_processor,
         "remainder <label> <help> [pattern <pattern>] [anti-pattern <anti-pattern>] [length "
         "<length>]",
         common_tail},
        {password_processor,
         "password <label> <help> [ reversible [space-delim] [length <length>] ]", common_tail},
        {filename_processor,
         "filename <label> <help> [ must-exist | allow-sw | allow-config | allow-log | "
         "allow-userdata | list-filter <list-filter> | input-filter | <input-filter> ]+",
         common_tail},
        {pcl_exp_processor, "pcl_exp <label> <help>"},
        {qos_exp_processor, "qos_exp <label> <help>"},
        {user_at_host_processor, "user_at_host <label> <help>", common_tail},
        {community_processor,
         "community <label> <help> [<as-min> <as-max>] [as-allow-wild] [<value-min> <value-max>] "
         "[value-allow-wild] [allow-asn4 | allow-ipv4 | disallow-uint]+",
         common_tail},
        {cmd_data_processor, "cmd_data <data>"},
        {count_processor, "count <count> <key>+"},
        {obfuscate_log_processor, "obfuscate-log <key>+"},
        {command_set_processor, "command-set <command-set-name> [interface]"},
        {mode_def_processor,
         "mode-def <mode-name> <prompt> [ dont-sort | cached | interface [ <media-type> "
         "<interface-type> [<encap-type>] [sub-interface] [switching | 802.3ad] [member] "
         "[card-type mirel-dune] ] ]+ [space-before <space-before>] [indent-offset "
         "<indent-offset>] [inherit <cmd-set-name>]+ [confined | send-negate]+"},
        {command_id_processor, "command-id <command-id>"},
        {zeq_opcode_processor, "zeq-opcode <opcode> [ default-on] [oid <oid-name>]"},
        {handler_processor,
         "handler { tamber | function <function> <library> [sap <show-feature-sap> [index "
         "<show-feature-index>]] [args-legacy] [<show-function> [<show-function-lib>]] | auto "
         "<sap> [slot <slot-token> [<slot-parser>]] [<show-function> [<show-function-lib>]] | "
         "dynamic-sap <library-slash-function> [<show-function> [<show-function-lib>]] | "
         "show-run sap <show-feature-sap> [index <show-feature-index>] | sap-list <sap-nos>+ [ "
         "owner <owner-sap> ] [<show-function> [<show-function-lib>]] | script <script-name> }"},
        {validate_handler_processor, "validate-handler <function-at-library>"},
        {vsan_processor, "vsan <label> <help> [<lower> <upper>]", common_tail},
        {vsan_range_processor, "vsan-range <label> <help> [<lower> <upper>]", common_tail},
        {vsan_mrange_processor, "vsan-mrange <label> <help> [<lower> <upper>]", common_tail},
        {fcid_processor, "fcid <label> <help> [dynamic]", common_tail},
        {wwn_processor, "wwn <label> <help>", common_tail},
        {lun_processor, "lun <label> <help>", common_tail},
        {uri_processor,
         "uri <label> <help> [ { allow-ftp | allow-tftp | allow-sftp | allow-scp | allow-http | "
         "allow-bootflash | allow-modflash | allow-volatile |allow-nvram | allow-slot0 | "
         "allow-system | allow-core |allow-image | allow-debug | allow-log | allow-quilex "
         "|allow-all-local | allow-all-remote | allow-all | allow-logflash | allow-usb1 | "
         "allow-usb2 | allow-bootflash-local }+ ]",
         common_tail},
        {interface_mrange_processor,
         "interface-mrange <label> <help>[ must-exist | can-miss | cond-must-exist | "
         "interface-type <interface-type>+ | [ media-type <media-type> | media-list "
         "<media-type>+ | allow-all | [ allow-null | allow-mgmt-ether | allow-rp2rp "
         "|allow-auto-tunnel | disallow-loopback | disallow-tunnel | disallow-mti ]+ ]]+",
         common_tail},
        {hex_range_processor,
         "hex-range <label> <help> [<lower> <upper>] [optional-prefix] [dynamic]",
         common_tail | unsigned_bounds},
        {hex_mrange_processor,
         "hex-mrange <label> <help> [<lower> <upper>] [optional-prefix] [dynamic]",
         common_tail | unsigned_bounds},
        {integer_range_processor, "integer-range <label> <help> [<lower> <upper>] [dynamic]",
         common_tail},
        {integer_mrange_processor,
         "integer-mrange <label> <help> [<lower> <upper>] [dynamic [<function>]] [dont-sort]",
         common_tail},
        {vlan_processor,
         "vlan <label> <help> [default <default>] [<lower> <upper>] [dynamic | allow-reserved ]+ "
         "[reverse-range-help]",
         common_tail},
        {bd_processor, "bd <label> <help>", common_tail},
        {bd_mrange_processor, "bd-mrange <label> <help>", common_tail},
        {vlan_mrange_processor,
         "vlan-mrange <label> <help> [<lower> <upper>] [dynamic | allow-reserved | dont-sort]+",
         common_tail},
        {vrf_processor,
         "vrf <label> <help> [default <default>] [ { must-quote | can-quote | no-quote } | { "
         "pattern <pattern> } | { anti-pattern <anti-pattern>} | { separator-pattern "
         "<separator-pattern>} | { length <length> } | { dynamic [per-process] [<dynamic-str>] "
         "[can-miss] | must-exist | alias-map } | grep-exp ]+",
         common_tail | quoted_default},
        {bootvar_processor, "bootvar <label> <help>", common_tail},
        {bootvar_ks_sys_processor, "bootvar-ks-sys <label> <help>", common_tail},
        {lc_partner_processor, "lc-partner <label> <help>", common_tail},
        {lc_partner_clear_processor, "lc-partner-clear <label> <help>", common_tail},
        {lc_partner_debug_processor, "lc-partner-debug <label> <help>", common_tail},
        {lc_partner_appid_processor, "lc-partner-appid <label> <help>", common_tail},
        {lc_dev_name_processor, "lc-dev-name <label> <help>", common_tail},
        {ilc_appl_name_processor, "ilc-appl-name <label> <help>", common_tail},
        {ilc_appl_name_ext_processor, "ilc-appl-name-ext <label> <help>", common_tail},
        {ilc_appl_name_all_processor, "ilc-appl-name-all <label> <help>", common_tail},
        {wyn_appl_name_processor, "wyn-appl-name <label> <help>", common_tail},
        {xbar_str_processor, "xbar-str <label> <help>", common_tail},
        {xbar_drv_processor, "xbar-drv <label> <help>", common_tail},
        {lc_partner_system_processor, "lc-partner-system <label> <help>", common_tail},
        {userdef_processor,
         "userdef <label> <help> <func> <lib> [string-weak | length <length> | xsd <xsd-name> "
         "<xsd-regexp> | dont-sort-help ]+",
         common_tail},
        {legacy_processor, "legacy [action <action>][cmi-msg-type <cmi-msg-type>][internal-func-id "
                           "<internal-func-id>]"},
        {permission_processor,
         "permission { admin | admin-only | all | read-access | obr-permit | obr-deny }+",
         no_options, "read-access"},
        {cmd_processor, "cmd <label> <help> [local]", common_tail},
        {time_processor, "time <label> <help>", common_tail},
        {date_processor, "date <label> <help> [year|month|day|hour|minute|second]+", common_tail},
        {ldate_processor,
         "ldate <label> <help> [year|month|day|hour|minute|second|millisec|microsec]+",
         common_tail},
        {duration_processor, "duration <label> <help> [microsec] [xsd-duration]", common_tail},
        {lduration_processor, "lduration <label> <help>", common_tail},
        {bitmap_processor, "bitmap <label> <help> [<nb-bits>]", common_tail},
        {binary_processor, "binary <label> <help> [<nb-octets>]", common_tail},
        {integer_list_processor, "integer-list <label> <help> [<nb-octets>]", common_tail},
        {float_processor, "float <label> <help> [<min> <max> <nb-decimals>]", common_tail},
        {proceed_on_yes_processor,
         "proceed-on-yes <question> [default-to-no] [yes-form-only] [no-form-only]"},
        {timeout_processor, "timeout <seconds> [ <message> after <after-seconds>]"},
        {xml_suffix_processor, "xml-suffix <suffix> [absolute]"},
        {end_processor, "end"},
        {cmd_info_processor, "cmd-info email-alias <email> issuetrk-comp <issuetrk>[notes <note>]"},
        {ruv_handler_processor,
         "ruv-handler { [update] [user-dn] <dn-value>+ [uuid <uuid-value>+] }"},
        {ruv_property_processor, "ruv-property <dn-propnames>"},
        {xsd_format_processor, "xsd-format [if-v2]"},
        {meta_processor,
         "meta [ krel-specific | show-run-issue | defaults [<defaults>] | zor-diff [<zor-diff>] "
         "| comment <comment> ]+"},
    };
    // The span takes its length from the array, so a new entry needs no count to be kept in step.
    // It does not own the entries and is cheap to pass by value. The array is initialised no later
    // than the first call, and later calls return a view of the same entries, so addresses taken
    // from different calls can be compared.
    return directives;
}

// Returns the syntax as written, or with the common tail behind it when that option bit is set.
// "time `<label>` `<help>`" thus also accepts "tid", "cid", "flags", "no-terminal", "xml-name" and
// "oid", while "end" comes back unchanged. The bit is tested by itself, so "hex", which combines
// it with hex_bounds, gets the tail too. "_enum" goes without the bit because its syntax spells
// out similar settings with a leading underscore. The result is a new string: a caller that takes
// c_str() from the temporary may use it only within the same full expression, as compile does for
// parse_syntax.
std::string directive_t::full_syntax() const
{
    // Works on a copy, so the table entry keeps its short form and repeated calls give the same
    // text. The tail starts with a space, which keeps its bracket apart from the last word or
    // bracket of the syntax. It has to come last, because a statement gives these settings after
    // everything that belongs to the directive itself.
    std::string text = syntax;
    if (options & directive_option::common_tail)
        text += " [tid <tid> | cid <cid> | flags <flags> | no-terminal | xml-name <xml-name> | "
                "oid <oid-name> [ro] [rs] ]+";
    // The tail is one optional group that may repeat, so its settings can be left out or given in
    // any order: "cid 5 tid 3" fits as well as "tid 3 cid 5". "ro" and "rs" belong to the "oid"
    // alternative and are accepted only after its name, in that order. The numbers after "tid",
    // "cid" and "flags" become integer tokens through integer_labels, while the names after
    // "xml-name" and "oid" are plain strings. A label added to the tail gets its type in the same
    // way, for all directives that have the bit.
    return text;
}
