/*
 * Loads short pieces of command definitions and checks what the loader made of them: the record of
 * the argument, the command's own data or a mode. The main test runs a table of rows, each a text
 * with a condition, and notes every directive the texts match, so that a directive without a row
 * fails too. The other tests take texts that must be refused, defaults for a whole file, the order
 * of mode and privilege, and platform settings. Where nodes are found by position, the mode's tree
 * is emptied before each text.
 */
#include "cli_private/definitions/directive_grammar.h"
#include "cli_private/definitions/directives/token_processor.h"
#include "cli_private/definitions/statements.h"
#include "cli_private/grammar/token_id.h"
#include "platform/interfaces/if_mask.h"
#include "tests/definitions/fixture.h"

#include <climits>
#include <set>

namespace {

// Each case's text stands in a configuration command "go <x>", after the syntax.
struct outcome_t {
    pnode_c& argument;
    // Taken from the node after <x>, where the line ends.
    command_token_data_c& command;
    mode_tree_c& modes;
};

// A row passes when its text loads and its condition is true of the outcome. TOKEN and the macros
// built on it fill the last two fields, while COMMAND gives the condition alone and leaves
// defines_argument false.
struct case_t {
    const char* text;
    // A plain function pointer is enough because the macros' lambdas capture nothing: whatever a
    // condition needs must come in through outcome_t.
    bool (*holds)(const outcome_t&);
    // True when the text declares <x> itself. Otherwise the test puts a string <x> in front,
    // because a command whose syntax names an undeclared <x> is refused with "Not defined '<x>'".
    bool defines_argument = false;
};

// `d` is the record of <x>, `c` that of the command, and `m` the mode "/m".
#define TOKEN(type, record, condition)                                                             \
    [](const outcome_t& o) {                                                                       \
        [[maybe_unused]] const auto& d = *o.argument.data_as<record##token_data_c>();              \
        [[maybe_unused]] const auto& c = o.command;                                                \
        return o.argument.token_type == token_type_t::type && d.help == "H" && (condition);        \
    },                                                                                             \
        true
// The empty second argument turns record##token_data_c into the common token_data_c, so such a row
// checks just the token type and the help "H".
#define PLAIN(type) TOKEN(type, , true)
// These types share one record type and differ in the number stored in `source`, for example -3
// for bootvar and -20 for xbar-drv.
#define LISTED(type, id) TOKEN(type, dynamic_str_, d.source == (id))
// Here `d` is the common record of <x>, so a condition can use fields such as count and hidden but
// none of a special token type. `m` is for rows whose text creates "/m"; the others must not
// follow it.
#define COMMAND(condition)                                                                         \
    [](const outcome_t& o) {                                                                       \
        [[maybe_unused]] const auto& d = *o.argument.data;                                         \
        [[maybe_unused]] const auto& c = o.command;                                                \
        [[maybe_unused]] const mode_c* m = o.modes.find_mode("/m");                                \
        return bool(condition);                                                                    \
    }
// Such directives are accepted but must leave no trace in the command's attributes or scope. The
// macro may name plain_scope ahead of its declaration, as the name is looked up only where a row
// uses the macro.
#define IGNORED COMMAND(c.attributes == attribute_set_t{} && c.scope == plain_scope)

// The scope of a configuration command that no directive has changed. The rows read best as
// changes to it: session-aware adds 0x200000 and gives 0x30c012, while "session-aware no only"
// also clears 0x100000 and gives 0x20c012. In the same way config-profile-aware adds 0x400000 and
// gives 0x50c012, or 0x40c012 with "only".
constexpr unsigned plain_scope = 0x10c012;

// The bounds come as int64_t so that one helper serves all widths: -5 for integer, 4294967295 for
// uinteger and 99999999999 for longlong.
template <typename Data>
bool spans(const Data& data, int64_t lower, int64_t upper)
{
    // The bounds count only while range_valid is set, and the inverted range "1 0" of integer must
    // leave it unset. Bounds can also differ from those written: vsan-range cuts "0 5000" to 1 and
    // 4094.
    return data.range_valid && data.minimum == lower && data.maximum == upper;
}

// Compares all three attribute words at once, so a stray bit in a word given as 0 fails the row as
// well. A function is needed because commas inside braces would split the macro's argument, while
// those inside a call's parentheses do not.
bool words_are(const command_token_data_c& command, uint32_t first, uint32_t second, uint32_t third)
{
    return command.attributes == attribute_set_t{{first, second, third}};
}

// Puts a space after each entry, the last included: the keys go and <x> give "go <x> ", and an
// empty list gives an empty text.
std::string joined(const string_array_c& list)
{
    std::string text;
    for (const char* entry : list)
        text.append(entry).push_back(' ');
    return text;
}

// Writes label, value in hex, help, and "!" for a hidden item. The help follows the value
// directly, so "syn=0x" is the value 0 with the help "x", not a hex prefix, and "fin=1f" is 31
// without help. In "two=80030002!" the value 2 sits in the low half and the snmp-value 3 in the
// bits above it.
std::string items_of(const enum_token_data_c& data)
{
    std::string text;
    for (const enum_item_c* item : data.items)
        text += text_format("%s=%x%s%s ", item->label.c_str(), item->value, item->help.c_str(),
                            item->hidden ? "!" : "");
    return text;
}

// Some expected numbers need a key. ipprefix starts from ~0x201, all bits but two; allow-netaddr
// alone opens one more, yet with allow-martian beside it the mask narrows to 0x23c. The first
// entry of show_run_ids counts the ids after it, so "component ospf 7 8 9" has 7 as cid and starts
// the list with 2. The first entry of sap_list counts itself too, and the owner comes second:
// "sap-list 5 7" gives 4, 5, 5, 7, where the first number doubles as owner, and "sap-list 5 owner
// 6" starts with 3, 6.
const case_t cases[] = {
    // Words and texts.
    {R"(keyword <x> "H" echo e alias a tiebreaker '<x' allow-shell must-match-completely dynamic f/l)",
     TOKEN(keyword, keyword_,
           d.keyword == "e" && d.alias == "a" && d.replacement == "e" && d.tiebreaker == 2 &&
               d.allow_shell && d.must_match_completely && d.dynamic_function == "f/l" &&
               d.privilege == 15)},
    {R"(keyword <x> "H" dont-sort-help str-rep r cid 4 flags 3 no-terminal xml-name n oid o ro)",
     TOKEN(keyword, keyword_,
           d.replacement == "r" && !d.sort_help && d.cid == 4 && d.flags == 0x10000003 &&
               d.xml_name == "n")},
    {R"(string <x> "H" default "a b" can-quote must-quote pattern "p;" anti-pattern "q" separator-pattern "s" length 9 secure tid 7)",
     TOKEN(string, string_,
           d.has_default&& d.default_value == "a b" && d.string_flags == 0x403 &&
               d.pattern == "p;" && d.anti_pattern == "q" && d.separator_pattern == "s" &&
               d.max_length == 9 && (d.tid & 0xff00ffff) == 0x30008007)},
    {R"(string <x> "H" can-quote dynamic per-process "src" can-miss must-exist alias-map grep-exp snmp-implied unsecure secure)",
     TOKEN(string, string_, d.string_flags == 0x3f4 && d.dynamic_source == "src")},
    {R"(vrf <x> "H" flags 1)", TOKEN(string, string_, d.subtype == 1 && d.flags == 0x4000000)},
    {R"(password <x> "H" reversible space-delim length 128)",
     TOKEN(password, password_,
           d.options == 3 && d.max_length == 128 && words_are(c, 0, 0x6000, 0))},
    {R"(remainder <x> "H" pattern "p" anti-pattern "q" length 5)",
     TOKEN(remainder, remainder_, d.pattern == "p" && d.anti_pattern == "q" && d.max_length == 5)},
    {R"(userdef <x> "H" f l string-weak length 3 xsd n r)",
     TOKEN(userdef, userdef_,
           d.function == "f" && d.library == "l" && d.weak_string && d.max_length == 3 &&
               d.xsd_name == "n" && d.xsd_pattern == "r")},
    {R"(cmd <x> "H" local)", TOKEN(cmd, cmd_, d.local)},
    {R"(enum <x> "H" one 1 help "x" two 2 snmp-value 3 hidden allow-value must-match-completely)",
     TOKEN(enumeration, enum_,
           items_of(d) == "one=1x two=80030002! " && d.allow_value && d.must_match_completely &&
               d.privilege == 15)},
    {R"(_enum <x> "H" _dont-sort-help _default help help 1 _help "x" hidden 2 _hidden _cid 5 _no-terminal)",
     TOKEN(enumeration, enum_,
           items_of(d) == "help=1x hidden=2! " && !d.sort_help && d.default_value == "help" &&
               d.cid == 5 && d.flags == 0)},
    {R"(bool <x> "H")",
     TOKEN(enumeration, enum_, items_of(d) == "enabled=1 disabled=0 " && d.subtype == 1)},
    {R"(bool <x> "H" inservice)",
     TOKEN(enumeration, enum_, items_of(d) == "up=1 down=0 " && d.subtype == 2)},
    {R"(bit_exp <x> "H" flags syn 0 help "x" fin 31)",
     TOKEN(bit_exp, enum_, items_of(d) == "syn=0x fin=1f ")},
    {R"(pcl_exp <x> "H")", PLAIN(pcl_exp)},
    {R"(qos_exp <x> "H")", PLAIN(qos_exp)},
    {R"(interface-range <x> "H")", PLAIN(interface_range)},
    {R"(ethernet <x> "H")", PLAIN(ethernet)},
    {R"(user_at_host <x> "H")", PLAIN(user_at_host)},
    {R"(sid <x> "H")", PLAIN(sid)},
    {R"(nid <x> "H")", PLAIN(nid)},
    {R"(net <x> "H")", PLAIN(net)},
    {R"(wwn <x> "H")", PLAIN(wwn)},
    {R"(lun <x> "H")", PLAIN(lun)},
    {R"(bd <x> "H")", PLAIN(bd)},
    {R"(bd-mrange <x> "H")", PLAIN(bd_mrange)},
    {R"(lduration <x> "H")", PLAIN(lduration)},
    {R"(ipmaskorlen <x> "H")", PLAIN(ipmaskorlen)},
    {R"(asn <x> "H")", PLAIN(asn)},
    {R"(time <x> "H")", PLAIN(time)},
    {R"(asn-range <x> "H")", PLAIN(asn)},
    {R"(bootvar <x> "H")", LISTED(bootvar, -3)},
    {R"(bootvar-ks-sys <x> "H")", LISTED(bootvar_ks_sys, -4)},
    {R"(lc-partner <x> "H")", LISTED(lc_partner, -10)},
    {R"(lc-partner-clear <x> "H")", LISTED(lc_partner_clear, -11)},
    {R"(lc-partner-debug <x> "H")", LISTED(lc_partner_debug, -12)},
    {R"(lc-partner-appid <x> "H")", LISTED(lc_partner_appid, -13)},
    {R"(lc-dev-name <x> "H")", LISTED(lc_dev_name, -14)},
    {R"(ilc-appl-name <x> "H")", LISTED(ilc_appl_name, -15)},
    {R"(ilc-appl-name-ext <x> "H")", LISTED(ilc_appl_name_ext, -16)},
    {R"(ilc-appl-name-all <x> "H")", LISTED(ilc_appl_name_all, -17)},
    {R"(wyn-appl-name <x> "H")", LISTED(wyn_appl_name, -18)},
    {R"(xbar-str <x> "H")", LISTED(xbar_str, -19)},
    {R"(xbar-drv <x> "H")", LISTED(xbar_drv, -20)},
    {R"(lc-partner-system <x> "H")", LISTED(lc_partner_system, -21)},

    // Numbers and times.
    {R"(integer <x> "H")", TOKEN(integer, integer_, spans(d, 0, INT_MAX) && d.privilege == 0)},
    {R"(integer <x> "H" 1 0)", TOKEN(integer, integer_, !d.range_valid)},
    {R"(integer <x> "H" -5 5 dynamic f/l reverse-range-help)",
     TOKEN(integer, integer_,
           spans(d, -5, 5) && d.dynamic && d.dynamic_function == "f/l" && d.reverse_range_help)},
    {R"(integer-range <x> "H" 2 3 dynamic)",
     TOKEN(integer_range, integer_, spans(d, 2, 3) && d.dynamic)},
    {R"(integer-mrange <x> "H" dont-sort)",
     TOKEN(integer_mrange, integer_, spans(d, 0, INT_MAX) && d.flags == 0x40000000)},
    {R"(vlan <x> "H" allow-reserved)",
     TOKEN(integer, integer_, spans(d, 1, 4094) && d.subtype == 1 && d.flags == 0x800000)},
    {R"(vlan-mrange <x> "H" 2 9)",
     TOKEN(integer_mrange, integer_, spans(d, 2, 9) && d.subtype == 1)},
    {R"(vsan <x> "H")", TOKEN(vsan, integer_, spans(d, 1, 4093) && d.subtype == 2)},
    {R"(vsan-range <x> "H" 0 5000)", TOKEN(vsan_range, integer_, spans(d, 1, 4094))},
    {R"(vsan-mrange <x> "H" 3 4)", TOKEN(vsan_mrange, integer_, spans(d, 3, 4))},
    {R"(fcid <x> "H" dynamic)", TOKEN(fcid, integer_, spans(d, 0, 0xffffff) && d.dynamic)},
    {R"(uinteger <x> "H" 1 4294967295 pconfig-help)",
     TOKEN(uinteger, uinteger_, spans(d, 1, UINT_MAX) && d.pconfig_help)},
    {R"(uinteger-range <x> "H")", TOKEN(uinteger_range, uinteger_, !d.range_valid)},
    {R"(hex <x> "H" 0x10 0xffffffff)", TOKEN(hex, uinteger_, spans(d, 16, UINT_MAX))},
    {R"(hex-range <x> "H" 1 255 optional-prefix)",
     TOKEN(hex_range, uinteger_, spans(d, 1, 255) && d.optional_prefix)},
    {R"(hex-mrange <x> "H" dynamic)",
     TOKEN(hex_mrange, uinteger_, d.dynamic && !d.optional_prefix)},
    {R"(longlong <x> "H" -1 99999999999)", TOKEN(longlong, longlong_, spans(d, -1, 99999999999))},
    {R"(float <x> "H")",
     TOKEN(floating, float_, d.minimum == 0 && d.maximum == INT_MAX && d.decimals == 2)},
    {R"(float <x> "H" -1 9 3)",
     TOKEN(floating, float_, d.minimum == -1 && d.maximum == 9 && d.decimals == 3)},
    {R"(bitmap <x> "H")", TOKEN(bitmap, size_, d.size == 4096)},
    {R"(binary <x> "H")", TOKEN(binary, size_, d.size == 128)},
    {R"(integer-list <x> "H" 7)", TOKEN(integer_list, size_, d.size == 7)},
    {R"(date <x> "H" year hour)", TOKEN(date, date_, d.year&& d.hour && !d.month && !d.second)},
    {R"(ldate <x> "H" day microsec)",
     TOKEN(ldate, ldate_, d.day&& d.microsecond && !d.millisecond)},
    {R"(duration <x> "H" xsd-duration)",
     TOKEN(duration, duration_, d.xsd_duration && !d.microseconds)},

    // Addresses, interfaces and files.
    {R"(ipaddr <x> "H" allow-hostname)", TOKEN(ipaddr, ipaddr_, d.allowed == ~0x180U)},
    {R"(ipaddr <x> "H" allow-unicast allow-uinteger anti-pattern "q")",
     TOKEN(ipaddr, ipaddr_, d.allowed == 2 && d.allow_uinteger && d.anti_pattern == "q")},
    {R"(ipprefix <x> "H")", TOKEN(ipprefix, ipaddr_, d.allowed == ~0x201U)},
    {R"(ipprefix <x> "H" allow-netaddr)", TOKEN(ipprefix, ipaddr_, d.allowed == ~1U)},
    {R"(ipprefix <x> "H" allow-martian allow-netaddr)",
     TOKEN(ipprefix, ipaddr_, d.allowed == 0x23c)},
    {R"(ipv6addr <x> "H" allow-user-hostname)", TOKEN(ipv6addr, ipaddr_, d.allowed == ~1U)},
    {R"(ipv6prefix <x> "H")", TOKEN(ipv6prefix, ipaddr_, d.allowed == ~0x41U)},
    {R"(nameorip <x> "H" allow-ipv6 allow-multicast)",
     TOKEN(nameorip, nameorip_, d.allowed == 8 && d.allow_ipv6)},
    {R"(ipv46name <x> "H")", TOKEN(ipv46name, nameorip_, d.allowed == ~0x181U && !d.allow_ipv6)},
    {R"(lid <x> "H" allow-wild)", TOKEN(lid, lid_, d.allow_wild)},
    {R"(community <x> "H" allow-asn4 disallow-uint)",
     TOKEN(community, community_, d.as_max == UINT_MAX && d.value_max == 65535 && d.disallow_uint)},
    {R"(community <x> "H" 1 2 as-allow-wild 3 4)",
     TOKEN(community, community_,
           d.as_min == 1 && d.as_max == 2 && d.as_allow_wild && d.value_min == 3 &&
               d.value_max == 4)},
    {R"(interface <x> "H" interface-type broadcast p2p media-type fc media-list port-channel nve allow-null)",
     TOKEN(interface, interface_,
           d.must_exist&& d.interface_types == 10 && d.media_type == 1 &&
               d.media_mask == (if_mask::port_channel | if_mask::san_port_channel | if_mask::nve |
                                if_mask::null))},
    {R"(interface-mrange <x> "H" allow-all disallow-loopback cond-must-exist)",
     TOKEN(interface_mrange, interface_,
           d.media_mask == 0xffffbfff && !d.must_exist && d.flags == 0x200000)},
    {R"(interface-forward-reference allow; interface <x> "H")",
     TOKEN(interface, interface_, !d.must_exist)},
    {R"(uri <x> "H" allow-all-remote allow-usb1 allow-bootflash)",
     TOKEN(uri, uri_, d.allowed_schemes == 0x828b)},
    {R"(filename <x> "H" must-exist allow-log)",
     TOKEN(filename, filename_, d.must_exist&& d.directories == 4)},
    {R"(filename <x> "H" list-filter f)", TOKEN(filename, filename_, d.directories == 255)},

    // The command.
    {R"(component ospf 7 8 9)", COMMAND(c.component == "ospf" && c.cid == 7 &&
                                        c.show_run_ids[0] == 2 && c.show_run_ids[2] == 9)},
    {R"(scope global default-kvu)", COMMAND(c.scope == 0x10c015 && d.scope == c.scope)},
    {R"(permission admin-only obr-deny)", COMMAND(c.scope == 0x10c242)},
    {R"(redundancy active-only)", COMMAND(c.scope == 0x104012)},
    {R"(session-aware)", COMMAND(c.scope == 0x30c012 && words_are(c, 0x400, 0, 0))},
    {R"(session-aware no only)", COMMAND(c.scope == 0x20c012)},
    {R"(config-profile-aware)", COMMAND(c.scope == 0x50c012 && words_are(c, 0, 0, 0x400))},
    {R"(config-profile-aware only)", COMMAND(c.scope == 0x40c012 && words_are(c, 0, 0, 0x800))},
    {R"(pp-aware only)", COMMAND(c.scope == 0x11c012 && words_are(c, 0x10000, 0, 0))},
    {R"(pp-redirect)", COMMAND(words_are(c, 0x20000, 0, 0))},
    {R"(sync-feature 1 dep-feature 2 3)",
     COMMAND(c.sync_feature_id == 1 && c.sync_dep_feature_ids[1] == 3 &&
             words_are(c, 0, 0, 0x200))},
    {R"(attribute can-no ha-sync tri-state warn-during-issu pp-unaware pp-aware)",
     COMMAND(words_are(c, 0x800000, 0x80000000, 0x100))},
    {R"(attribute session-aware-dummy session-unaware)",
     COMMAND(words_are(c, 0x200400, 0, 0) && c.scope == 0x30c012)},
    {R"(key go <x>)", COMMAND(joined(c.keys) == "go <x> ")},
    {R"(count 257 <x>; additive <x>)",
     COMMAND(d.count == 1 && joined(c.additive) == "<x> " && words_are(c, 0, 0x200000, 0))},
    {R"(grade down 2 short)", COMMAND(joined(c.grade) == "down 2 short ")},
    {R"(hidden <x>)", COMMAND(d.hidden)},
    {R"(obfuscate-log <x>)", COMMAND(d.flags == 0x8000000)},
    {R"(component_tag <x>)", COMMAND(c.component_tag == "<x>" && d.is_component_tag)},
    {R"(privilege 3 go 9)", COMMAND(o.argument.previous->data->privilege == 3)},
    {R"(chmode "/exec/configure/if-vlan" <x>)",
     COMMAND(c.chmode_mode == "/exec/configure/if-vlan" && c.chmode_tag == "<x>" &&
             words_are(c, 0, 0x1000, 0))},
    {R"(chmode dynamic)", COMMAND(words_are(c, 8, 0, 0))},
    {R"(verify-mode "/v")", COMMAND(c.verify_mode == "/v")},
    {R"(notifiees "a" "b")", COMMAND(joined(c.notifiees) == "a b ")},
    {R"(nvgen_index 5; group_index 6; file_index 7)",
     COMMAND(c.nvgen_index == 5 && c.group_index == 6 && c.file_index == 7 &&
             c.command_index == 7 + (cli_get_comp_index() << 16))},
    {R"(cmd_data "a b")", COMMAND(c.cmd_data_text == "a b")},
    {R"(command-id -4)", COMMAND(c.command_id == -4)},
    {R"(zeq-opcode 9 default-on oid o)", COMMAND(c.command_id == 9 && c.legacy_action == 1)},
    {R"(legacy action 1 cmi-msg-type 2 internal-func-id 3)",
     COMMAND(c.legacy_action == 1 && c.legacy_cmi_msg_type == 2 && c.legacy_internal_func_id == 3)},
    {R"(validate-handler f@l)", COMMAND(c.validate_handler == "f@l")},
    {R"(proceed-on-yes "Sure?" default-to-no no-form-only)",
     COMMAND(c.proceed_question == "Sure?" && words_are(c, 0x24, 0, 0))},
    {R"(timeout 30 wait after 5)", COMMAND(c.timeout == 30)},
    {R"(xml-suffix s absolute)", COMMAND(c.xml_suffix == "s")},
    {R"(cmd-info email-alias e issuetrk-comp t notes n)",
     COMMAND(c.cmd_info->email == "e" && c.cmd_info->issue_tracker == "t" &&
             c.cmd_info->notes == "n")},
    {R"(xsd-format if-v2)", COMMAND(g_xsd_format == XSD_FORMAT_IF_V2)},
    {R"(handler function f l sap 4 index 5 args-legacy view)",
     COMMAND(c.handler_kind == handler_kind_t::function && c.handler_function == "f" &&
             c.handler_library == "l" && c.args_legacy && c.show_function == "view" &&
             c.show_library == "l" && c.show_feature_sap == 4 && c.show_feature_index == 5)},
    {R"(handler auto 12 slot <x> p view lib)",
     COMMAND(c.handler_kind == handler_kind_t::sap && c.handler_sap == 12 &&
             c.slot_token == "<x>")},
    {R"(handler sap-list 5 7)",
     COMMAND(c.sap_list[0] == 4 && c.sap_list[1] == 5 && c.sap_list[2] == 5 && c.sap_list[3] == 7)},
    {R"(handler sap-list 5 owner 6)", COMMAND(c.sap_list[0] == 3 && c.sap_list[1] == 6)},
    {R"(handler dynamic-sap l/f)",
     COMMAND(c.handler_kind == handler_kind_t::sap && c.slot_parser == "l/f")},
    {R"(handler show-run sap 3)",
     COMMAND(c.handler_kind == handler_kind_t::show_run && c.handler_library == "acfgcli" &&
             c.show_feature_sap == 3)},
    {R"(handler script run.sh)",
     COMMAND(c.handler_kind == handler_kind_t::script && c.show_function == "run.sh")},
    {R"(handler script run.sh; handler tamber)",
     COMMAND(c.handler_kind == handler_kind_t::component)},
    {R"(end; trap "t"; mode "/m"; syntax t; keyword t "H")",
     COMMAND(o.modes.find_mode("/m")
                 ->get_parse_tree()
                 ->root.next[0]
                 ->next[0]
                 ->command()
                 ->handler_function == "cmd_snmp_trap")},
    {R"(command-set "/m" interface)",
     COMMAND(m->is_interface() && m->get_prompt() == std::string("(/m)"))},
    {R"(mode-def "/m" "p" dont-sort cached space-before 1 indent-offset 4 inherit "/exec/configure/vty-range" confined send-negate)",
     COMMAND(!m->is_sorted() && m->is_cached() && m->is_confined() && m->is_send_negate() &&
             m->get_space_before() == 1 && m->get_indent_offset() == 4 &&
             m->get_extra_modes().count() == 2)},
    {R"(mode-def "/m" "p" interface fc nbma sub-interface 802.3ad member card-type mirel-dune)",
     COMMAND(m->get_interface_traits().layer_mode == 3 &&
             m->get_interface_traits().interface_type == 4 && m->get_interface_traits().member &&
             m->get_interface_traits().is_sub && o.modes.get_interface_modes().back() == m &&
             std::ranges::count(o.modes.find_mode(mode_path::all_interfaces)->get_extra_modes(),
                                m) == 1)},
    {R"(cs-aware only; sp-aware no import-only; sp-redirect; preprov-unaware no)", IGNORED},
    {R"(snmp-index-in a b; snmp-index-out a; depend a; meta comment c krel-specific)", IGNORED},
    {R"(ruv-handler update a uuid 1; ruv-property p)", IGNORED},
};

using Directives = definitions_test_c;

TEST_F(Directives, EachOneTakesEffect)
{
    // Directives are told apart by address, so the matcher and all_directives() must hand out the
    // same objects. The set lives across all rows: a directive is covered once any row uses it.
    std::set<const directive_t*> used;
    for (const case_t& entry : cases) {
        SCOPED_TRACE(entry.text);
        // Without this the nodes of earlier rows would stay under the root, and next[0] below
        // could be the wrong one. It empties the configuration mode only; "/m" is a mode of its
        // own.
        root_of(configure).reset();
        // Put in front, so that a row's statement about <x>, such as "hidden <x>" or "count 257
        // <x>", finds it already declared.
        const std::string argument = entry.defines_argument ? "" : R"(string <x> "H";)";
        const std::string text = definition("go <x>", argument + entry.text, configure);
        // The walk covers the whole text, so the directives that wrap the command count as used
        // too. They are noted before the load, so a row that fails to load is not also reported as
        // a missing case.
        for_each_statement(text, "", [&](statement_t& statement) {
            used.insert(match_statement(statement.text.c_str()).directive);
        });
        // After a failed load there may be no nodes to follow, so the row is reported with the
        // loader's errors and the next one runs.
        if (!try_load(text)) {
            ADD_FAILURE() << errors;
            continue;
        }
        pnode_c& node = *root_of(configure).next[0]->next[0];
        EXPECT_TRUE(entry.holds({node, *node.next[0]->command(), modes}));
    }

    // The fixed count has to be changed with every directive added or dropped. It also keeps the
    // loop below from passing over a list that came out empty or short.
    EXPECT_EQ(all_directives().size(), 129U);
    for (const directive_t& directive : all_directives())
        EXPECT_TRUE(used.contains(&directive)) << "no case for " << directive.syntax;
}

// Each text must make the load return false with the message that belongs to its mistake. Unlike
// the table above, the texts get no declaration of <x> put in front; they bring their own where
// they need one.
TEST_F(Directives, BadOnesFailTheirFile)
{
    // Takes 257 items, v0 to v256, one more than the limit in the message. Labels and values all
    // differ, so none is refused as a duplicate first.
    std::string many_items = R"(enum <x> "H")";
    for (int i = 0; i < 257; ++i)
        many_items += text_format(" v%d %d", i, i);

    // The second member is a part of the expected message; an empty one means that the load fails
    // without any message. Several limits are tested one step outside: flag 32 and -1 where the
    // table above accepts 0 and 31, and a reversible password of length 129 where it accepts 128.
    const std::pair<std::string, const char*> refused[] = {
        {"permission read-access", "Invalid command"},
        {R"(uinteger-range <x> "H" pconfig-help)", "Invalid command"},
        {R"(mode-def "/m" "p" space-before 5)", "Invalid command"},
        {"string <x> unquoted", "Invalid command"},
        {R"(keyword <x> "H" tiebreaker y)", "y isn't a substring of <x>"},
        {R"(enum <x> "H" one 1 one 2 help "h")", "Couldn't add_enum('one', 2, 'h')"},
        {many_items, "Too many enum lables. Max limit is 256."},
        {R"(bit_exp <x> "H" flags a 1 a 2)", "Couldn't add_flag('a', 2, '')"},
        {R"(bit_exp <x> "H" flags a 32)", ""},
        {R"(bit_exp <x> "H" flags a -1)", ""},
        {R"(password <x> "H" reversible length 129)", ""},
        {R"(userdef <x> "H" f "")", "Missing library name of parse function"},
        {R"(string <x> "H"; hidden <y>)", "token not found in syntax - <y>"},
        {R"(string <x> "H"; count 1 <y>)", "Key not found in syntax - <y>"},
        {R"(string <x> "H"; chmode "/exec" <y>)", "Couldn't find tag '<y>'"},
        {R"(string <x> "H"; key <y>)", "Couldn't find key '<y>' in command"},
        {R"(syntax "")", "Missing <syntax>"},
        {R"(syntax "[a")", "Unbalanced '['"},
        {"", "Not defined '<x>'"},
    };
    for (const auto& [text, message] : refused) {
        root_of(mode_path::exec).reset();
        EXPECT_FALSE(try_load(definition("go <x>", text))) << text;
        // An empty message is part of any text, so this checks nothing for such rows; the next
        // line does, as it wants errors to be empty exactly when no message is expected.
        EXPECT_THAT(errors, HasSubstr(message)) << text;
        EXPECT_EQ(errors.empty(), !*message) << text;
    }
}

// After loading a command that declares a label missing from its syntax, the test calls the
// processor by hand: first with no label among the arguments, then with a label that the empty
// graph does not have.
TEST_F(Directives, AnOrphanLabelIsOnlyAWarningButAMissingOneIsNot)
{
    define("go", R"(integer <orphan> "H")");
    // The test speaks only for this setting, so it stops here when the flag is off.
    ASSERT_TRUE(command_file_error_is_warning);

    parse_tree_c graph;
    cmd_data_c command;
    tlv_ptrs_c args;
    EXPECT_EQ(integer_processor(modes, graph, args, command), 0);
    args.add("<label>", "<x>");
    EXPECT_EQ(integer_processor(modes, graph, args, command), 0);
}

// Statements before the first command set defaults for the commands of that load. "two" overrides
// some for itself alone, "three" shows that they are back after it, and "four", from a load of its
// own, shows that nothing carries over.
TEST_F(Directives, FileDefaultsHoldUntilACommandOverridesThem)
{
    load("component demo; scope global; session-aware; nvgen_index 7; permission all;" +
         definition("one", "", configure) +
         definition("two", "scope local; session-aware no; nvgen_index 8", configure) +
         definition("three", "", configure));
    define("four", "", configure);

    const auto summary = [this](const char* line) {
        const auto* command = match(line, configure);
        return text_format("%s %x %d %d", command->component.c_str(), command->scope,
                           command->nvgen_index, command->file_index);
    };
    // The scope joins two defaults: session-aware adds 0x200000, and global ends in 1 where local
    // ends in 2. The last number, file_index, goes up by two from one command to the next: 2, 4,
    // 6.
    EXPECT_EQ(summary("one"), "demo 30c011 7 2");
    EXPECT_EQ(summary("two"), "demo 10c012 8 4");
    EXPECT_EQ(summary("three"), "demo 30c011 7 6");
    // Without defaults the component is empty, nvgen_index is 2500 and file_index starts again at
    // 2.
    EXPECT_EQ(summary("four"), " 10c012 2500 2");

    const auto* info = match("one", configure)->cmd_info;
    // Comparing the pointers shows that commands of one file share a single record, even with
    // "two" and its overrides between them.
    EXPECT_EQ(info, match("three", configure)->cmd_info);
    EXPECT_EQ(info->email, "Not available");
    EXPECT_EQ(info->file_name, "/orva/etc/cli/test1.cli");
}

// The mode sets the level only where nothing else has: but a configuration command is always 15.
TEST_F(Directives, APrivilegeGivenBeforeTheModeHoldsOutsideConfiguration)
{
    // In configuration the mode replaces an earlier 3 with 15, while a privilege after the mode
    // wins with 3. In exec an earlier 3 stays, and 10 comes only when none is given. The last row
    // hides a word, which lifts the command to 15 against its own privilege of 3.
    struct {
        const char* before_syntax;
        const char* after_syntax;
        int level;
    } const cases[] = {
        {R"(mode "/exec")", "", 10},
        {R"(privilege 3; mode "/exec")", "", 3},
        {R"(privilege 3; mode "/exec/configure")", "", 15},
        {R"(mode "/exec/configure"; privilege 3)", "", 3},
        {R"(mode "/exec"; privilege 3)", "hidden <y>", 15},
    };
    for (const auto& [before, after, level] : cases) {
        // The exec path is the beginning of the configuration path, so the longer one has to be
        // looked for; "/exec" would be found in every row.
        const char* mode = std::strstr(before, configure) ? configure : mode_path::exec;
        root_of(mode).reset();
        // Written out here because the place of privilege before or after mode is what is tested.
        // <y> exists to be hidden. An empty `after` leaves two semicolons in a row, which the
        // loader must accept.
        load(text_format(R"(command "go"; %s; syntax "go [<y>]"; keyword go "H"; string <y> "H";)",
                         before) +
             after + "; end;");
        // The level is read from the node of "go", not from <y>, so the last row shows that hiding
        // one word reaches the others.
        EXPECT_EQ(root_of(mode).next[0]->data->privilege, level) << before << after;
    }
}

TEST_F(Directives, OptionsFollowThePlatform)
{
    // Both settings have to be in place before define(), because the options become masks while
    // the statements are loaded.
    root.set("has_usb", "no");
    root.set("platform_tarn", "yes");
    define("go <u> <i>",
           R"(uri <u> "H" allow-usb1 allow-ftp; interface <i> "H" media-list port-channel)");
    // Without USB, allow-usb1 adds no bit, and only the 1 of allow-ftp is left.
    EXPECT_EQ(root_of("/exec").find_first("<u>")->data_as<uri_token_data_c>()->allowed_schemes, 1U);
    // On this platform port-channel brings in ethernet_port_channel; in the table above the same
    // word brings in san_port_channel.
    EXPECT_EQ(root_of("/exec").find_first("<i>")->data_as<interface_token_data_c>()->media_mask,
              if_mask::port_channel | if_mask::ethernet_port_channel);
}

} // namespace
