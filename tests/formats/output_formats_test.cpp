// XML and JSON as a user gets them from the real programs, judged by other people's parsers.
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

namespace {

/// What a parser prints for `input`, which it must accept.
std::string parsed(const std::vector<std::string>& parser, const std::string& input)
{
    const auto result = run_program(parser, input);
    // A parser may complain and still exit with 0, so its error output must be empty as well.
    EXPECT_EQ(result.status, 0) << input << result.errors;
    EXPECT_EQ(result.errors, "") << input;
    // Drops the newlines at the end: "7\n" has its last other character at 0, so one character is
    // kept. If there is none, npos + 1 wraps to 0 and the result is empty.
    return result.output.substr(0, result.output.find_last_not_of('\n') + 1);
}

std::string xml_value(const std::string& document, const std::string& element)
{
    // local-name() matches the element whatever its namespace or prefix. string() takes the first
    // match and gives an empty string for none, so a missing element shows up as a wrong value and
    // not as a parser error.
    return parsed(
        {"/usr/bin/xmllint", "--xpath", "string(//*[local-name()='" + element + "'])", "-"},
        document);
}

std::string json_value(const std::string& document, const std::string& path)
{
    // With -c a whole object comes out on one line, and with -r a string comes without its quotes,
    // so results can be compared as plain text.
    return parsed({"/usr/bin/jq", "-cr", path}, document);
}

// GoogleTest makes a new fixture for each test, so every test starts with its own switch and none
// sees another's configuration.
class output_formats : public testing::Test {
protected:
    // Only the output is kept. A test that cares about the status or the errors calls the shell
    // itself.
    std::string shown(const std::string& lines) const
    {
        return m_switch.shell(lines + "\n").output;
    }

    test_switch_c m_switch;
};

} // namespace

TEST_F(output_formats, show_interface_gives_xml_and_json_and_then_text_again)
{
    // Holds what XML or JSON must escape: an ampersand, angle brackets, quotes, a backslash and
    // the end mark of a CDATA section, besides a letter of two bytes.
    const std::string description = "a&b <c> \"d\" \\ ]]> \xC3\xA9";
    ASSERT_EQ(m_switch.configure("interface ethernet1/1\ndescription " + description + "\n").status,
              0);

    for (const char* word : {"xml", "xmlout", "validate-xml"})
        EXPECT_EQ(xml_value(shown(std::string("show interface | ") + word), "description"),
                  description);
    // `values` drops nulls, so an interface without a description adds no line to the result.
    EXPECT_EQ(json_value(shown("show interface | json"), ".interfaces[].description | values"),
              description);

    const std::string text = shown("show interface ethernet1/2");
    ASSERT_EQ(text, "ethernet1/2 is up, routed\n");
    // A filter must end with its own line: the same command after it prints plain text again.
    EXPECT_THAT(shown("show interface | xml\nshow interface ethernet1/2"),
                EndsWith("</nf:rpc-reply>\n" + text));
    EXPECT_THAT(shown("show interface | json\nshow interface ethernet1/2"), EndsWith("}\n" + text));
    EXPECT_EQ(shown("show interface ethernet1/2 | xml | human"), text);
}

TEST_F(output_formats, the_terminal_setting_gives_xml_in_the_chosen_version_until_it_is_negated)
{
    const std::string show = "\nshow interface ethernet1/2";
    const std::string on = "terminal output xml version 7.1\nterminal output xml";
    const std::string document = shown(on + show);
    EXPECT_EQ(parsed({"/usr/bin/xmllint", "--xpath", "namespace-uri(/*/*/*)", "-"}, document),
              "urn:orva:qel:7.1");
    // The setting lasts for both commands, which print the same document twice, and the negation
    // brings the text back.
    EXPECT_EQ(shown(on + show + show + "\nterminal no output xml" + show),
              document + document + "ethernet1/2 is up, routed\n");
    // Negating only the version leaves XML on and returns to the namespace of version 1.0.
    EXPECT_THAT(shown(on + "\nterminal no output xml version" + show),
                HasSubstr("\"urn:orva:qel:1.0\""));
}

TEST_F(output_formats, json_keeps_its_shape_for_lists_numbers_plain_text_and_errors)
{
    // The name looks like a number on purpose. It must stay the string "12" while the id is the
    // number 7, and a list of one or no VLAN must still be an array.
    m_switch.configure("vlan 7\nname 12\n");
    const struct {
        const char* line;
        const char* path;
        const char* value;
    } cases[] = {
        {"show vlan | json", ".", R"({"vlans":[{"id":7,"name":"12"}]})"},
        {"show vlan id 8 | json", ".", R"({"vlans":[]})"},
        {"show vlan | xml | xpath | to-json", ".vlans[0].id", "7"},
        {"show privilege | json", ".text", "Current privilege level is 15"},
        {"show access-list x | json", R"(.["rpc-error"]["error-message"])",
         "There is no access list x"},
    };
    for (const auto& [line, path, value] : cases)
        EXPECT_EQ(json_value(shown(line), path), value) << line;
    // This output is checked as plain text held in one element, with its line breaks kept.
    EXPECT_THAT(xml_value(shown("show running-config | xml"), "text"), HasSubstr("vlan 7\n"));
}

TEST_F(output_formats, bytes_that_xml_cannot_hold_are_replaced_and_reported)
{
    // 0xFF never occurs in UTF-8, and 0xC0 0xAF is an overlong form that it forbids. Each bad byte
    // is replaced on its own, so the first gives one U+FFFD and the pair gives two.
    m_switch.configure("interface ethernet1/1\ndescription a\xFF-\xC0\xAF-z\n");
    const std::string document = shown("show interface ethernet1/1 | validate-xml");
    EXPECT_EQ(xml_value(document, "description"), "a\uFFFD-\uFFFD\uFFFD-z");
    // The document can still be parsed, as the line above shows, but the reply must say that it
    // was not valid.
    EXPECT_THAT(document, HasSubstr("not valid"));
    EXPECT_THAT(shown("show hostname | validate-xml"), HasSubstr("<!-- valid"));
}

TEST_F(output_formats, xpath_selects_and_the_filters_refuse_what_they_cannot_read)
{
    m_switch.configure("vlan 7-9\n");
    // Of the VLANs 7, 8 and 9, the condition leaves those above 7. The `dns` prefix is used
    // without being declared on the command line.
    EXPECT_EQ(shown("show vlan | xml | xpath \"//dns:id[. > 7]/text()\""), "8\n9\n");
    EXPECT_EQ(shown("show vlan | xml | xpath count(//dns:id)"), "3\n");
    EXPECT_EQ(run_program({"qel", "-x", "//["}, "<a/>").status, 1);
    // Input that is no XML, or that declares an entity of its own, must fail and still come out
    // unchanged, so the user can read what was refused.
    for (const char* input : {"% Refused\n", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>"}) {
        const auto result = run_program({"qel", "-J"}, input);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, input);
    }
}

TEST_F(output_formats, xml_input_mode_prints_one_nested_document_and_executes_nothing)
{
    const std::string before = m_switch.running_config();
    const std::string output =
        shown("show hostname | xml | count\nterminal xml-input\nconfigure terminal\n"
              "interface ethernet1/2\nshutdown\nvlan 7\nname a&b\nend\n"
              "terminal no xml-input\nshow interface ethernet1/2");
    const size_t start = output.find("<?xml");
    const size_t end = output.find("]]>]]>");
    // If no document was printed, `start` is npos, the largest value there is, and the check
    // fails.
    ASSERT_LT(start, end) << output;
    // After the end mark the shell is back to normal, and the interface is still up although
    // `shutdown` was typed.
    EXPECT_EQ(output.substr(end), "]]>]]>\n\nethernet1/2 is up, routed\n");
    EXPECT_EQ(m_switch.running_config(), before);

    // Each step looks only below the one before, so the path finds a `shutdown` inside `interface`
    // inside `terminal` inside `edit-config`. A count of 1 shows that the lines became one nested
    // request and not separate ones.
    std::string nested;
    for (const char* name : {"edit-config", "terminal", "interface", "shutdown"})
        nested += std::string("//*[local-name()='") + name + "']";
    const std::string document = output.substr(start, end - start);
    EXPECT_EQ(parsed({"/usr/bin/xmllint", "--xpath", "count(" + nested + ")", "-"}, document), "1");
    EXPECT_THAT(xml_value(document, "name"), HasSubstr("a&b"));

    // The filter prints the request for the host name, not the answer, so the name "switch" must
    // be absent.
    EXPECT_THAT(shown("show hostname | xmlin"),
                testing::AllOf(HasSubstr("<hostname/>"), Not(HasSubstr("switch"))));
}

TEST_F(output_formats, xml_input_keeps_a_value_whose_characters_xml_cannot_hold)
{
    // As a printed reply does: each such byte becomes U+FFFD, and the rest of the value stays.
    const std::pair<const char*, const char*> values[] = {
        {"ctl\x01x", "ctl\uFFFDx"},
        {"esc\x1B[0m", "esc\uFFFD[0m"},
        {"bad\xFFutf8 \xC3\xA9", "bad\uFFFDutf8 \u00E9"},
        {"not-a-char\xEF\xBF\xBF", "not-a-char\uFFFD\uFFFD\uFFFD"},
    };
    // The last value ends in the three bytes of U+FFFF, which is well-formed UTF-8 but no XML
    // character. It gives three replacements, one for each byte.
    for (const auto& [typed, kept] : values) {
        const std::string output =
            shown(std::string("terminal xml-input\nconfigure terminal\ninterface ethernet1/1\n"
                              "description ") +
                  typed + "\nend\necho " + typed);
        // Cuts out the document that starts at or after `from`, without the end mark behind it.
        const auto document = [&](size_t from) {
            const size_t start = output.find("<?xml", from);
            return output.substr(start, output.find("]]>]]>", start) - start);
        };
        const size_t second = output.rfind("<?xml");
        // If the first and the last start are the same, only one document was printed, and the
        // check on the echo line would read the wrong one.
        ASSERT_NE(second, output.find("<?xml")) << output;
        // The typed text sits two elements below `description`, so the path goes down to it.
        EXPECT_EQ(parsed({"/usr/bin/xmllint", "--xpath",
                          "string(//*[local-name()='description']/*/*)", "-"},
                         document(0)),
                  kept)
            << typed;
        EXPECT_EQ(xml_value(document(second), "cmd"), "echo " + std::string(kept)) << typed;
    }
}

TEST_F(output_formats, a_component_prints_a_table)
{
    // The length belongs to the line entered last, so only vty 3 changes and the console shows 24.
    m_switch.configure("line console\nline vty 3\nlength 100\n");
    // The spaces count: every row is 16 characters wide, with the numbers aligned on the right and
    // a space after the last column.
    EXPECT_EQ(shown("show line"), "\nLine       Rows \nconsole      24 \nvty 3       100 \n");
}
