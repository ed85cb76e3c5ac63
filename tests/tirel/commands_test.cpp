// The shipped directory, alias, variable and script commands, typed into a real shell.
#include "tests/support/test_switch.h"
#include "tests/tirel/support.h"

namespace {

// The output of lines that must all succeed.
std::string output(const program_result_t& result)
{
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    return result.output + result.errors;
}

// The output of lines of which one must fail.
std::string failure(const program_result_t& result)
{
    EXPECT_EQ(result.status, 1);
    return result.output + result.errors;
}

TEST(Commands, Directories)
{
    const test_switch_c sw;
    sw.write("/bootflash/a/b/file", "");
    EXPECT_EQ(output(sw.shell("pwd\ncd a/b\npwd\ncd ..\npwd\ncd volatile:\npwd\n")),
              "bootflash:\nbootflash:a/b\nbootflash:a\nvolatile:\n");
    EXPECT_EQ(failure(sw.shell("cd missing\npwd\n")), "Invalid directory\nbootflash:\n");
    EXPECT_THAT(failure(sw.shell("cd ../var/store\n")), HasSubstr("% Invalid URI path"));
}

TEST(Commands, AliasesServeThisSessionAndTheNext)
{
    const test_switch_c sw;
    EXPECT_EQ(output(sw.configure("cli alias name here pwd\nend\nhere\n")), "bootflash:\n");
    EXPECT_EQ(output(sw.shell("here\nshow cli alias name here\n")), "bootflash:\nhere :pwd\n");
    output(sw.configure("no cli alias name here\n"));
    EXPECT_EQ(output(sw.shell("show cli alias\n")), "CLI alias commands\n==================\n");
}

TEST(Commands, OnlyPersistentVariablesOutliveTheSession)
{
    const test_switch_c sw;
    output(sw.configure("cli var name fs volatile:\n"));
    EXPECT_THAT(output(sw.shell("cli var name note two words\ncd $(fs)\npwd\nshow cli variables\n"
                                "cli no var name note\n")),
                AllOf(testing::StartsWith("volatile:\n"),
                      testing::EndsWith("fs=\"volatile:\"\n* note=\"two words\"\n")));
    output(sw.configure("no cli var name fs\n"));
    EXPECT_THAT(failure(sw.shell("pwd $(fs)\n")), HasSubstr("pwd $(fs)\n")) << "runs as typed";
}

TEST(Commands, AScriptKeepsItsArgumentsAndDirectoryToItself)
{
    const test_switch_c sw;
    sw.write("/bootflash/go", "! a comment\r\ncd $(to)\r\n\r\npwd\r\n");
    sw.write("/bootflash/again", "run-script again\n");
    sw.write("/bootflash/faulty", "cd missing\npwd\n");

    EXPECT_EQ(output(sw.shell("run-script bootflash:go to=\"volatile:\"\npwd\n"
                              "run-script go to=\"routing-sw\"\n")),
              "volatile:\nbootflash:\nbootflash:routing-sw\n");
    EXPECT_EQ(failure(sw.shell("run-script faulty\n")), "Invalid directory\nbootflash:\n");
    EXPECT_THAT(failure(sw.shell("run-script go to=bare\n")), HasSubstr("NAME=\"VALUE\""));
    EXPECT_THAT(failure(sw.shell("run-script absent\n")), HasSubstr("No such file"));
    EXPECT_THAT(failure(sw.shell("run-script again\n")), HasSubstr("nested at most 8 deep"));
}

TEST(Commands, AScriptConfiguresTheSwitch)
{
    const test_switch_c sw;
    sw.write("/bootflash/name", "configure terminal\nhostname $(name)\n");
    output(sw.shell("run-script bootflash:name name=\"edge\"\n"));
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname edge\n"));
}

TEST(Commands, TheExampleHandlerIsACommand)
{
    const std::string definition = test_data_path("../examples/handler/greet.cli");
    const test_switch_c sw(cli_read_file(definition).value());
    EXPECT_EQ(output(sw.shell("greet Ada times 2 loudly\n")), "Hello, Ada!\nHello, Ada!\n");
}

} // namespace
