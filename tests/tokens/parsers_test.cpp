#include "platform/parsers/addresses.h"
#include "platform/parsers/numbers.h"
#include "platform/parsers/regex.h"

#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

/// "ok", "more" for a beginning, or "bad@N".
std::string verdict(parse_result_t result)
{
    if (result.invalid())
        return "bad@" + std::to_string(result.stop);
    return result.complete() ? "ok" : "more";
}

using cases_t = std::initializer_list<std::pair<std::string, const char*>>;

template <typename value_t>
void expect_verdicts(parse_result_t (*parse)(std::string_view, value_t&), cases_t cases)
{
    for (const auto& [text, expected] : cases) {
        value_t value{};
        EXPECT_EQ(verdict(parse(text, value)), expected) << text;
    }
}

TEST(value_parsers, numbers_never_wrap_and_are_never_octal)
{
    expect_verdicts(str_parse_int, {{"", "more"},
                                    {"-", "more"},
                                    {"2147483647", "ok"},
                                    {"2147483648", "bad@9"},
                                    {"-2147483648", "ok"},
                                    {"-2147483649", "bad@10"},
                                    {"12a", "bad@2"},
                                    {"+1", "bad@0"}});
    expect_verdicts(str_parse_uint,
                    {{"4294967295", "ok"}, {"4294967296", "bad@9"}, {"-1", "bad@0"}});
    expect_verdicts(str_parse_longlong, {{"-9223372036854775808", "ok"},
                                         {"9223372036854775808", "bad@18"},
                                         {"18446744073709551617", "bad@19"}});
    expect_verdicts(str_parse_hex,
                    {{"0x", "more"}, {"fF", "ok"}, {"0x100000000", "bad@10"}, {"0xg", "bad@2"}});

    int32_t value = 0;
    str_parse_int("-010", value);
    EXPECT_EQ(value, -10);
}

TEST(value_parsers, addresses_say_where_they_go_wrong)
{
    expect_verdicts(str_parse_ip, {{"10.1.", "more"},
                                   {"010.1.1.255", "ok"},
                                   {"10.1.1.256", "bad@9"},
                                   {"10..1", "bad@3"},
                                   {"1.2.3.4.", "bad@7"}});
    expect_verdicts(str_parse_ipprefix, {{"10.0.0.0", "more"},
                                         {"10.0.0.0/", "more"},
                                         {"10.0.0.0/32", "ok"},
                                         {"10.0.0.0/33", "bad@10"},
                                         {"10.0/8", "bad@4"}});
    expect_verdicts(str_parse_ipmask, {{"10.0.0.0 ", "more"},
                                       {"10.0.0.0  255.0.0.0 next", "ok"},
                                       {"10.0.0.0 255.0.255.0", "bad@9"},
                                       {"10.0.0.0 255.0 next", "bad@14"}});
    expect_verdicts(str_parse_ipv6, {{":", "more"},
                                     {"::", "ok"},
                                     {"fe80::1:", "more"},
                                     {"::ffff:1.2.", "more"},
                                     {"1::2::3", "bad@5"},
                                     {"12345::", "bad@4"},
                                     {"1:2:3:4:5:6:7:8:", "bad@15"}});
    expect_verdicts(str_parse_ipv6_prefix, {{"::/128", "ok"}, {"::/129", "bad@5"}});
    expect_verdicts(str_parse_ethernet, {{"1.2.3", "ok"},
                                         {"00-11-22-33-44-5", "ok"},
                                         {"0011.2233.", "more"},
                                         {"00:11-22", "bad@5"},
                                         {"001:1", "bad@3"},
                                         {"0011.2233.44556", "bad@14"}});
}

TEST(value_parsers, host_names_are_never_numeric_or_options)
{
    const std::string label(63, 'a');
    const std::string longest = label + '.' + label + '.' + label + '.' + label.substr(2);
    for (const auto& [text, expected] : cases_t{{"core-1.example", "ok"},
                                                {"1.2.3.999", "more"},
                                                {"core.", "more"},
                                                {"-oProxy", "bad@0"},
                                                {"a;b", "bad@1"},
                                                {label + 'a', "bad@63"},
                                                {longest, "ok"},
                                                {longest + 'a', "bad@253"}})
        EXPECT_EQ(verdict(str_parse_hostname(text)), expected) << text;
}

TEST(value_parsers, ipv6_agrees_with_the_c_library)
{
    const char* const pieces[] = {"0:", "1:", "fe80:", "aB:", ":", "::", "7", "ffff", "1.2.3.4"};
    std::mt19937 random(1);
    int complete = 0;
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        for (unsigned count = 1 + random() % 9; count > 0; --count)
            text += pieces[random() % (random() % 2 ? 4 : std::size(pieces))];
        // Unlike the C library we take leading zeros in the dotted tail; the pieces have none.
        ipv6_address_t ours, theirs, again;
        const bool valid = inet_pton(AF_INET6, text.c_str(), theirs.bytes) == 1;
        ASSERT_EQ(str_parse_ipv6(text, ours).complete(), valid) << text;
        if (!valid)
            continue;
        ++complete;
        ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text;
        for (size_t length = 0; length < text.size(); ++length)
            ASSERT_FALSE(str_parse_ipv6(text.substr(0, length), again).invalid()) << text;

        std::string shortest;
        append_ipv6_text(shortest, ours);
        ASSERT_TRUE(str_parse_ipv6(shortest, again).complete()) << shortest;
        ASSERT_EQ(std::memcmp(&ours, &again, sizeof ours), 0) << shortest;
    }
    EXPECT_GT(complete, 1000);
}

TEST(regex, finding_nothing_is_not_a_failure)
{
    const regex_pattern_t* pattern = regex_cached("b+|bc");
    int start = 0, end = 0;
    ASSERT_TRUE(regex_match(pattern, "abc", &start, &end));
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    ASSERT_TRUE(regex_match(pattern, "xyz", &start, &end));
    EXPECT_LT(end, 1);
    EXPECT_EQ(regex_cached("b+|bc"), pattern);
    EXPECT_EQ(regex_cached("(open"), nullptr);
}

} // namespace
