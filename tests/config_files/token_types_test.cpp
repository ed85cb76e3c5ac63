// A configuration command takes a word of each token type through every reader of the server: the
// line typed, the start-up load and the difference that takes the line back.
#include "tests/support/definitions_fixture.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

struct token_case_t {
    const char* type;
    const char* directive; ///< what follows the token's type, label and help
    const char* word;
    const char* listed = nullptr; ///< the line's start in the listing, when it is not the word
};

const token_case_t token_cases[] = {
    {"integer", "1 100", "42"},
    {"uinteger", "", "4000000000"},
    {"longlong", "", "123456789012"},
    {"hex", "", "0x1f"},
    {"float", "", "3.25"},
    {"asn", "", "65000"},
    {"asn-range", "", "65001"},
    {"integer-range", "", "3-7"},
    {"integer-mrange", "", "1,3-7"},
    {"uinteger-range", "", "3-7"},
    {"hex-range", "", "0x1-0x5"},
    {"hex-mrange", "", "0x1,0x3-0x5"},
    {"integer-list", "", "0a:1b"},
    {"bitmap", "", "5"},
    {"binary", "", "0a:1b:2c"},
    {"vlan", "", "100"},
    {"vlan-mrange", "", "100-102"},
    {"bd", "", "100"},
    {"bd-mrange", "", "100-102"},
    {"vsan", "", "10"},
    {"vsan-range", "", "10-20"},
    {"vsan-mrange", "", "10,12-14"},
    {"string", "", "word"},
    {"vrf", "", "red"},
    {"remainder", "", "the rest of it"},
    {"password", "", "s3cret", "5 $5$"},
    {"enum", "red 1 blue 2", "blue"},
    {"bool", "", "enabled"},
    {"bit_exp", "flags syn 1 ack 2", "(syn && ack)"},
    {"ipaddr", "", "192.0.2.1"},
    {"ipprefix", "", "192.0.2.0/24"},
    {"ipprefix", "allow-netaddr", "10.0.0.0/8"},
    {"ipmaskorlen", "", "10.0.0.0/8"},
    {"ipv6addr", "", "2001:db8::1"},
    {"ipv6prefix", "", "2001:db8::/32"},
    {"nameorip", "", "198.51.100.7"},
    {"ipv46name", "allow-ipv6", "2001:db8::2"},
    {"user_at_host", "", "admin@host1"},
    {"ethernet", "", "0011.2233.4455"},
    {"community", "", "65000:10"},
    {"sid", "", "1920.0000.2001"},
    {"nid", "", "1920.0000.2001.00"},
    {"lid", "", "1920.0000.2001.00-00"},
    {"net", "", "49.0001.1920.0000.2001.00"},
    {"fcid", "", "0x010203"},
    {"wwn", "", "20:00:00:25:b5:00:00:01"},
    {"lun", "", "0x0001", "0x0001:0000:0000:0000"},
    {"interface", "", "ethernet1/3"},
    {"interface-mrange", "", "ethernet1/1-2"},
    {"interface-range", "", "ethernet1/4-5"},
    {"uri", "allow-bootflash allow-volatile", "bootflash:x.cfg", "bootflash:/x.cfg"},
    {"uri", "allow-bootflash allow-volatile", "volatile:/y.cfg", "volatile:/y.cfg"},
    {"filename", "", "/config/x.cfg"},
    {"time", "", "12:30:00"},
    {"date", "", "20261231"},
    {"duration", "", "10"},
};

/// Each case's command is its type's name, and its number tells it from the others of its type.
std::string keyword_of(size_t number)
{
    return "t" + std::to_string(number) + "-" + token_cases[number].type;
}

std::string token_definitions()
{
    std::string text = "component demo;\n";
    for (size_t i = 0; i < std::size(token_cases); ++i) {
        const token_case_t& row = token_cases[i];
        text += definitions_fixture_c::definition(
            "[no] " + keyword_of(i) + " <v>", std::string(row.type) + " <v> \"V\" " + row.directive,
            mode_path::configure);
    }
    return text;
}

class token_types : public testing::Test {
protected:
    std::string runs(const std::string& lines) const
    {
        const program_result_t result = device.shell(lines);
        EXPECT_EQ(result.status, 0) << lines << "\n" << result.output << result.errors;
        return result.output;
    }

    /// The line of each case that is not listed as it was applied.
    std::vector<std::string> unlisted() const
    {
        const std::string listing = device.running_config();
        std::vector<std::string> missing;
        for (size_t i = 0; i < std::size(token_cases); ++i) {
            const token_case_t& row = token_cases[i];
            const std::string line = keyword_of(i) + " " + (row.listed ? row.listed : row.word);
            if (listing.find("\n" + line) == std::string::npos)
                missing.push_back(line);
        }
        return missing;
    }

    test_switch_c device{token_definitions()};
};

TEST_F(token_types, a_configuration_word_of_each_type_is_applied_loaded_and_taken_back)
{
    runs("configure terminal\nhostname before\nend\nwrite memory");
    std::string lines = "configure terminal\n";
    for (size_t i = 0; i < std::size(token_cases); ++i)
        lines += keyword_of(i) + " " + token_cases[i].word + "\n";
    EXPECT_EQ(runs(lines + "end\nwrite memory"), "Building configuration...\n");
    EXPECT_THAT(unlisted(), testing::IsEmpty());

    device.stop();
    device.start();
    EXPECT_THAT(unlisted(), testing::IsEmpty());

    // The difference to the generation before has the "no" form of every line.
    runs("rollback 1");
    const std::string listing = device.running_config();
    EXPECT_THAT(listing, HasSubstr("hostname before"));
    for (size_t i = 0; i < std::size(token_cases); ++i)
        EXPECT_THAT(listing, Not(HasSubstr(keyword_of(i) + " "))) << listing;
}

} // namespace
