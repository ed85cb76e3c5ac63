#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/xml_input.h"

#include <regex>

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class XmlInput : public dispatcher_fixture_c {
protected:
    /// What the lines print, without the layout, the namespaces and the marks of arguments.
    std::string outline_of(const lines_t& lines)
    {
        output = printed_by([&] {
            for (const std::string& line : lines)
                dispatcher.handle_command(line.c_str(), &filter);
        });
        static const std::regex noise(
            R"(% Success|<\?xml.*\?>|\n *| xmlns[^>]*|__XML__(PARAM__)?)");
        return std::regex_replace(output, noise, "");
    }
};

TEST_F(XmlInput, ThePipePrintsTheRequestOfOneCommandAndDoesNotRunIt)
{
    command("ping <host>", R"(string <host> "Host"; attribute can-filter)", mode_path::global);
    EXPECT_EQ(outline_of({"show vlan | xmlin"}),
              "<nf:rpc><nf:get><nf:filter type=\"subtree\"><show><vlan/></show></nf:filter>"
              "</nf:get></nf:rpc>]]>]]>");
    EXPECT_THAT(output, HasSubstr(R"(xmlns="urn:orva:qel:1.0.0:demo" message-id="1")"));
    EXPECT_EQ(outline_of({"ping a&b | xmlin"}),
              "<nf:rpc><exec-command><cmd>ping a&amp;b</cmd></exec-command></nf:rpc>]]>]]>");
    EXPECT_THAT(components.sent, IsEmpty());
    EXPECT_FALSE(g_cli_verify_mode);

    components.set_name("another");
    run("show vlan | xmlin");
    EXPECT_FALSE(g_cli_verify_mode);
}

TEST_F(XmlInput, AStayInConfigurationModeIsOneDocument)
{
    g_xmlin_mode = g_cli_verify_mode = g_cli_execution_mode = 1;
    EXPECT_EQ(outline_of({"configure terminal", "vlan 5", "name a", "exit", "hostname h"}), "");
    EXPECT_EQ(run("show vlan"), CLI_ERROR);
    EXPECT_THAT(output, HasSubstr("Please type \"end\" to finish"));

    EXPECT_EQ(outline_of({"exit"}),
              "<nf:rpc><nf:edit-config><nf:target><nf:running/></nf:target><nf:config>"
              "<m:configure><m:terminal><vlan><id><value>5</value>"
              "<m1:name><m1:name><m1:value>a</m1:value></m1:name></m1:name></id></vlan>"
              "<hostname><name><value>h</value></name></hostname>"
              "</m:terminal></m:configure></nf:config></nf:edit-config></nf:rpc>]]>]]>");
    EXPECT_EQ(g_xmlin_doc, nullptr);

    g_xmlin_get_config_mode = XMLIN_STARTUP;
    EXPECT_EQ(outline_of({"configure", "end"}),
              "<nf:rpc><nf:get-config><nf:source><nf:startup/></nf:source><nf:filter>"
              "<m:configure/></nf:filter></nf:get-config></nf:rpc>]]>]]>");
}

TEST_F(XmlInput, RefusesWhatHasNoPlaceInADocument)
{
    command("show plain", "attribute xml-invisible");
    command("configure profile");
    prepare({"configure"});
    g_xmlin_mode = g_cli_verify_mode = 1;
    const std::pair<const char*, const char*> cases[] = {
        {"hostname a", "This command is not supported in XML\n% Command not successful\n"},
        {"show plain", "This command does not support XML.\n% Command not successful\n"},
        {"configure profile", "Error: This command is not supported in the xmlin mode.\n"},
    };
    for (const auto& [line, text] : cases) {
        EXPECT_EQ(run(line), CLI_ERROR);
        EXPECT_EQ(output, text);
    }
}

TEST_F(XmlInput, AListingIsAskedForByWhatFollowsItsName)
{
    command("show running-config vlan");
    match("show running-config vlan");
    output = printed_by([&] { xmlin_main(context(), {.mode = "/exec", .source = XMLIN_RUNNING}); });
    EXPECT_THAT(output, testing::ContainsRegex("<nf:running/>.*\"subtree\">\\s*<vlan/>"));
}

TEST(XmlInputModes, AreNamedWithoutEmptyComponents)
{
    std::string name = "earlier";
    process_cmd_mode_name("//exec//configure/", name);
    EXPECT_EQ(name, "/exec/configure");
    process_cmd_mode_name(nullptr, name);
    EXPECT_EQ(name, "");
}

} // namespace
