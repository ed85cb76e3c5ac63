/*
 * Checks the tokens for network addresses, prefixes, hosts, hardware identifiers, system
 * identifiers and communities. Most checks are tables: expect_words pairs a typed word with the
 * text it is stored as, or with "@" and the offset of the error, followed by its message if there
 * is one. expect_help pairs a partial word with the labels offered, two blanks apart because a
 * label may itself contain blanks. Where the printed text would hide a detail, value_of and
 * bytes_of look at the stored value itself.
 */
#include "cli_private/tokens/addresses/ip_handlers.h"
#include "platform/parsers/addresses.h"
#include "tests/tokens/token_fixture.h"

namespace {

using addresses = token_test_c;

TEST_F(addresses, ipv4_addresses_keep_to_their_classes)
{
    expect_words("ipaddr", {{"10.1.1.1", "10.1.1.1"},
                            {"224.0.0.5", "224.0.0.5"},
                            {"255.255.255.255", "255.255.255.255"},
                            {"10.1.1", "@6"},
                            {"10.1.1.256", "@9 % Invalid ip address"}});
    EXPECT_EQ(bytes_of("ipaddr", "10.1.2.3"), "0a010203");
    expect_help("ipaddr", {{"10.1.", "A.B.C.D"}, {"10.x", ""}});

    expect_words("ipaddr allow-unicast",
                 {{"127.0.0.2", "127.0.0.2"},
                  {"224.0.0.5", "@0 % Reserved multicast address not allowed"},
                  {"239.1.1.1", "@0 % Multicast address not allowed"},
                  {"127.0.0.1", "@0 % Loopback address not allowed"},
                  {"0.0.0.0", "@0 % Broadcast address not allowed"}});
    expect_words("ipaddr allow-multicast", {{"1.1.1.1", "@0 % Unicast address not allowed"}});
    expect_words("ipaddr contiguous-netmask", {{"255.255.255.255", "255.255.255.255"},
                                               {"255.0.255.0", "@0 % netmask must be contiguous"},
                                               {"0.0.0.0", "@0 % netmask must be contiguous"}});
    expect_words("ipaddr contiguous-hostmask",
                 {{"0.0.0.255", "0.0.0.255"}, {"0.0.1.0", "@0 % hostmask must be contiguous"}});

    // A plain number is taken as the 32-bit value of the address, so 16 becomes 0.0.0.16.
    expect_words("ipaddr allow-uinteger", {{"16", "0.0.0.16"}});
    expect_help("ipaddr allow-uinteger", {{"0.0.", "A.B.C.D or <0-4294967295>"}});
}

TEST_F(addresses, a_name_for_an_ipv4_address_gets_no_further_than_help)
{
    const std::string token = R"(ipaddr allow-hostname anti-pattern "all")";
    const auto outcome_with_lookup = [&](const std::string& word, bool helping) {
        const std::string line = line_for(token) + word;
        parse_context_c ctx(true, true, false);
        ctx.reset(line.c_str());
        test_mode_stack_c stack(mode_path::exec);
        // labels outlives each call, and the return below prefers a label to an error. Without
        // this, the first lookup's help label would be returned in place of the second one's
        // error.
        labels.clear();
        if (helping)
            modes.get_command_complete(ctx, stack, line.c_str(), labels);
        else
            modes.get_command(ctx, mode_path::exec, line.c_str());
        return labels.empty() ? std::string(ctx.errors.get_error(0)) : labels[0]->name;
    };
    EXPECT_EQ(outcome_with_lookup("core", true), "A.B.C.D or Hostname");
    EXPECT_EQ(outcome_with_lookup("core", false), "% Failed to resolve hostname  'core'");
    // The anti-pattern has its own message, so a forbidden word is not reported as a name that
    // failed to resolve.
    EXPECT_EQ(outcome_with_lookup("all", false),
              "% String is invalid, 'all' is not an allowed string\n");
}

TEST_F(addresses, prefixes_come_with_a_length_or_a_mask)
{
    // A length is judged digit by digit: /3 could still be valid, so /33 fails at its second
    // digit, offset 10. Host bits may be set unless allow-netaddr is given.
    expect_words("ipprefix", {{"10.1.1.1/8", "10.1.1.1/8"},
                              {"0.0.0.0/0", "0.0.0.0/0"},
                              {"10.0.0.0", "@8 % Incomplete ip prefix"},
                              {"10.0.0.0/33", "@10"}});
    // Asking for network addresses names no class: the others stay allowed.
    expect_words("ipprefix allow-netaddr",
                 {{"10.0.0.0/8", "10.0.0.0/8"},
                  {"224.0.0.0/4", "224.0.0.0/4"},
                  {"10.1.1.1/8", "@0 % Invalid prefix, host bits are set"}});
    expect_words("ipprefix allow-netaddr allow-unicast",
                 {{"10.0.0.0/8", "10.0.0.0/8"},
                  {"224.0.0.0/3", "224.0.0.0/3"},
                  {"10.1.1.1/8", "@0 % Invalid prefix, host bits are set"},
                  {"224.0.0.0/24", "@0 % Reserved multicast prefix not allowed"},
                  {"224.0.0.0/4", "@0 % Multicast prefix not allowed"},
                  {"127.0.0.1/32", "@0 % Loopback prefix not allowed"}});

    // This token may span two words: the address and mask are stored as one prefix, and matching
    // goes on with next. A bad mask is marked at its start, offset 9, after the address and the
    // blank.
    expect_words("ipmaskorlen", {{"10.0.0.0/8", "10.0.0.0/8"},
                                 {"10.0.0.0 255.0.0.0 next", "10.0.0.0/8"},
                                 {"10.0.0.0", "@8 Invalid Mask"},
                                 {"10.0.0.0 255.0.255.0", "@9 Invalid Mask"}});
    const char* const forms = "A.B.C.D a.b.c.d  A.B.C.D/LEN";
    expect_help(
        "ipmaskorlen",
        {{"10.0.0.0/", forms}, {"10.0.0.0 255.", forms}, {"10.0.0.0 255.0.0.0 ", " <CR>  next"}});
}

TEST_F(addresses, ipv6_values_print_in_their_shortest_form)
{
    // The first of the longest runs of zero groups is shortened: 1:0:0:2:0:0:3:4 has two runs of
    // two, and the left one goes. A single zero group is kept, and the all-zero address prints as
    // 0:: and not as ::.
    expect_words("ipv6addr", {{"::", "0::"},
                              {"0:0::1", "::1"},
                              {"2001:0DB8:0:0:0:0:0:1", "2001:db8::1"},
                              {"1:0:0:2:0:0:3:4", "1::2:0:0:3:4"},
                              {"1:0:1:0:1:0:1:0", "1:0:1:0:1:0:1:0"},
                              {"::ffff:1.2.3.4", "::ffff:102:304"},
                              {"2001:db8", "@8 % Incomplete IPv6 address"},
                              {"2001:g", "@5"}});
    expect_words("ipv6addr allow-unicast",
                 {{"ff02::1", "@0 % Multicast IPv6 address not allowed"}});
    // The user name is split off at the first @, so a second one fails where it stands, offset 3
    // in a@b@c.
    expect_words("ipv6addr allow-user-hostname", {{"ann@::1", "ann@::1"},
                                                  {"@::1", "@0 % '@' without a username"},
                                                  {"a@b@c", "@3 % Invalid address format"}});
    expect_words("ipv6prefix",
                 {{"fe80:0::/10", "fe80::/10"}, {"fe80::", "@6 % Incomplete IPv6 prefix"}});
    expect_words("ipv6prefix allow-multicast",
                 {{"ff05::/16", "ff05::/16"},
                  {"ff02::/16", "@0 % Reserved multicast prefix not allowed"},
                  {"::/0", "@0 % Unicast IPv6 address not allowed"}});

    fixed_string_c text;
    ipv6_prefix_t prefix;
    str_parse_ipv6_prefix("0::0/0", prefix);
    EXPECT_STREQ(clip_ipv6_prefix_to_string(prefix, text), "0::/0");
}

TEST_F(addresses, hosts_are_told_from_addresses)
{
    const std::string token = "nameorip allow-ipv6";
    expect_words(token, {{"10.1.1.1", "10.1.1.1"},
                         {"fe80::1", "fe80::1"},
                         {"cafe", "cafe"},
                         {"10.1.1.256", "@10"},
                         {"a;b", "@1"}});
    for (const auto& [word, kind] : {std::pair{"10.1.1.1", host_value_t::kind_ipv4},
                                     {"fe80::1", host_value_t::kind_ipv6},
                                     {"cafe", host_value_t::kind_name}})
        EXPECT_EQ(value_of(token, word).as<host_value_t>()->kind, kind) << word;
    // Without allow-ipv6, fe80::1 is read as a name and fails at its first colon, offset 4.
    expect_words("ipv46name allow-unicast",
                 {{"239.1.1.1", "@0 % Multicast address not allowed"}, {"fe80::1", "@4"}});

    expect_words("user_at_host", {{"ann@10.1.1.1", "ann@10.1.1.1"},
                                  {"core.example", "core.example"},
                                  {"ann@", "@4"},
                                  {"@core", "@0 % '@' without a username"}});
    expect_help("user_at_host", {{"", "A.B.C.D  WORD  WORD@"}, {"ann@c", "WORD"}});
}

TEST_F(addresses, link_layer_and_storage_identifiers_are_byte_sequences)
{
    // Short groups are filled with zeros on the left, so 4:5 gives 0405, and all the accepted
    // spellings print in the dotted form. Once a separator is typed, help keeps only the form that
    // uses it.
    expect_words("ethernet", {{"00:1B:2c:03:4:5", "001b.2c03.0405"},
                              {"1.2.3", "0001.0002.0003"},
                              {"00-11-22", "@8"},
                              {"0011.22g", "@7"}});
    expect_help("ethernet", {{"", "E.E.E  EE-EE-EE-EE-EE-EE  EE:EE:EE:EE:EE:EE  EEEE.EEEE.EEEE"},
                             {"00:", "EE:EE:EE:EE:EE:EE"},
                             {"0011.", "EEEE.EEEE.EEEE"}});

    expect_words("wwn", {{"2000000dec010203", "20:00:00:0d:ec:01:02:03"}});
    expect_words("lun", {{"0x1:2:3:4", "0x0001:0002:0003:0004"}});
    EXPECT_FALSE(match(line_for("wwn") + "20:00"));
    expect_help("wwn", {{"", "<hh:hh:hh:hh:hh:hh:hh:hh>"}, {"20:0", "<hh:hh:hh:hh:hh:hh:hh:hh>"}});

    // Separators do not mark octets here; digits are paired from the left and a missing last digit
    // counts as zero. So 0.a1 is 0, a, 1 and gives 0a:10. Three octets take six digits, which puts
    // the seventh at offset 6.
    expect_words("binary 3", {{"0a:1b-2c", "0a:1b:2c"},
                              {"0.a1", "0a:10"},
                              {"::", "00"},
                              {"0x12", "@1 x not a valid separator or hex digit"},
                              {"0102030", "@6 too long (max is 3 octets)"}});
    // Eight hex digits skip the four bytes ahead of the data. What follows is 0a, 10 and zero
    // filling.
    EXPECT_EQ(bytes_of("binary 3", "0a1").substr(8), "0a100000");
}

TEST_F(addresses, system_identifiers_take_an_id_or_a_name)
{
    const std::string name(40, 'r');
    // A name may have 40 characters; the forty-first is marked at offset 40.
    expect_words("sid", {{"0000.0c12.3456", "0000.0c12.3456"},
                         {name, name},
                         {name + 'r', "@40 % Invalid sid " + name + 'r'},
                         {"router#1", "@6 % Invalid sid router#1"}});
    expect_words("nid", {{"router.1.0a", "router.1.0a"},
                         {"0000.0c12.3456", "@12 % Invalid NID"},
                         {"router", "@6 % Invalid NID, must end with two hex digits"}});
    // The value is read from byte 44 on, nine bytes in all: a zero, the six bytes of
    // 0000.0c12.3456, the 01 and a closing zero.
    EXPECT_EQ(bytes_of("nid", "0000.0c12.3456.01").substr(2 * 44, 18), "0000000c1234560100");

    expect_words("lid", {{"r.01-02", "r.01-02"}, {"r.01-*", "@5"}, {"r.01", "@4"}});
    // After a wildcard only another wildcard may follow, so r.*-01 fails at offset 4. The count
    // below is 6 when both parts are wild and grows by one for each byte given: 7 for r.01-* and 8
    // for r.01-02.
    expect_words("lid allow-wild", {{"r.*-*", "r.*-*"}, {"r.01-*", "r.01-*"}, {"r.*-01", "@4"}});
    for (const auto& [word, count] : {std::pair{"r.*-*", 6U}, {"r.01-*", 7U}, {"r.01-02", 8U}})
        EXPECT_EQ(value_of("lid allow-wild", word).as<system_id_value_t>()->count, count);

    // Two digits and ten groups of a dot and four digits make 52 characters, so anything appended
    // fails at offset 52.
    const std::string longest = "49.1111.2222.3333.4444.5555.6666.7777.8888.9999.aa00";
    expect_words("net", {{"49.0001.0000.0c12.3456.00", "49.0001.0000.0c12.3456.00"},
                         {longest, longest},
                         {longest + ".00", "@52"},
                         {"49.0001.0000.0c12.3456.01", "@23 Last byte in NET must be zero"},
                         {"49.001.0", "@6"},
                         {"49.0001.0000.00", "@15"},
                         {"49.0001.0000.0c12.000", "@0"}});
    // One byte for 49, two for 0001, six for the system identifier and one for the closing 00 make
    // 10.
    EXPECT_EQ(value_of("net", "49.0001.0000.0c12.3456.00").as<system_id_value_t>()->count, 10U);
}

TEST_F(addresses, communities_take_the_forms_that_their_definition_allows)
{
    // By default both halves are 16-bit numbers, and an error is marked at the start of the half
    // that is too large: 0 for 70000:1 and 2 for 1:70000.
    expect_words("community", {{"65000:100", "65000:100"},
                               {"70000:1", "@0 % Invalid AS Number"},
                               {"1:70000", "@2 % Invalid NN value"},
                               {"1.2:3", "@1"},
                               {"*:1", "@0"},
                               {"65000", "@5"}});
    expect_help("community", {{"", "ASN2:NN"}, {"65", "<0-65535>  :"}, {"65:", "<0-65535>"}});

    const std::string wide = "community as-allow-wild value-allow-wild allow-asn4 allow-ipv4";
    expect_words(wide, {{"70000:1", "70000:1"},
                        {"1.2:3", "1.2:3"},
                        {"10.0.0.1:3", "10.0.0.1:3"},
                        {"*:*", "*:*"},
                        {"1.2.3:4", "@5"}});
    // The dotted form holds the high and low 16 bits: 1 * 65536 + 2 = 65538.
    EXPECT_EQ(value_of(wide, "1.2:3").as<community_value_t>()->as_number, 65538U);
    // After a single 1 the word may still become a number, a dotted number or an address, so help
    // offers each continuation. The colon settles it, and only the second half is left to offer.
    expect_help(wide, {{"", "ASN4:NN  IPV4:NN"},
                       {"1", "<0-4294967295>  .  A.B.C.D  :"},
                       {"1.", "<0-65535>  A.B.C.D"},
                       {"1:", "<0-65535>  *"}});
}

} // namespace
