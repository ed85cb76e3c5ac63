// The shipped directory, alias, variable and script commands, typed into a real shell.
#include "platform/system/clock.h"
#include "tests/support/test_switch.h"
#include "tests/tirel/support.h"

#include <fcntl.h>
#include <unistd.h>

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
    // A failed line does not stop those after it, so the text can hold later output too, yet the
    // shell still ends with 1. Standard output comes first here, whatever the order in time.
    EXPECT_EQ(result.status, 1);
    return result.output + result.errors;
}

TEST(Commands, Directories)
{
    const test_switch_c sw;
    // The file itself is not used; writing it makes the directories a and a/b that are entered
    // below.
    sw.write("/bootflash/a/b/file", "");
    EXPECT_EQ(output(sw.shell("pwd\ncd a/b\npwd\ncd ..\npwd\ncd volatile:\npwd\n")),
              "bootflash:\nbootflash:a/b\nbootflash:a\nvolatile:\n");
    EXPECT_EQ(failure(sw.shell("cd missing\npwd\n")), "Invalid directory\nbootflash:\n");
    // The path climbs above the root of bootflash:, which is refused as a bad path and not as a
    // missing directory.
    EXPECT_THAT(failure(sw.shell("cd ../var/store\n")), HasSubstr("% Invalid URI path"));
}

TEST(Commands, AliasesServeThisSessionAndTheNext)
{
    const test_switch_c sw;
    // The alias already works in the session that defined it, right after it leaves configuration
    // mode.
    EXPECT_EQ(output(sw.configure("cli alias name here pwd\nend\nhere\n")), "bootflash:\n");
    EXPECT_EQ(output(sw.shell("here\nshow cli alias name here\n")), "bootflash:\nhere :pwd\n");
    output(sw.configure("no cli alias name here\n"));
    EXPECT_EQ(output(sw.shell("show cli alias\n")), "CLI alias commands\n==================\n");
}

TEST(Commands, AnAliasOfAnotherShellReachesAScriptThatSendsNothing)
{
    const test_switch_c sw;
    // One pipe carries the typed lines to the shell and the other its answers back. The
    // close-on-exec flag keeps the spare descriptors out of the shell; the copies made by dup2 do
    // not have it and survive.
    int to[2], from[2];
    ASSERT_EQ(pipe2(to, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(from, O_CLOEXEC), 0);
    unique_fd_c to_shell(to[1]);
    const unique_fd_c from_shell(from[0]);
    child_process_c script([&] {
        dup2(to[0], STDIN_FILENO);
        dup2(from[1], STDOUT_FILENO);
        return execl(program_path("qel").c_str(), "qel", nullptr);
    });
    // The parent gives up the child's ends. Were its copy of the answering end open, a read would
    // never report that the shell has ended.
    close(to[0]);
    close(from[1]);
    std::string seen;
    // A round is complete after two lines of "bootflash:" when the alias ran, one from here and
    // one from pwd. When the alias is unknown, an error stands in for the first, so one is enough.
    // The search begins at the round's own start, so earlier answers do not count.
    const auto answers = [&](size_t start) {
        for (size_t count = 0, at = start; (at = seen.find("bootflash:\n", at)) != seen.npos;
             at += 1)
            if (++count == (seen.find("% Invalid", start) == seen.npos ? 2 : 1))
                return true;
        return false;
    };
    // Whether the alias ran; "pwd" ends each round, since the shell sends nothing for it.
    const auto alias_runs = [&] {
        const size_t start = seen.size();
        char buffer[512];
        ssize_t got = 1;
        if (!cli_write_all(to_shell.get(), "here\npwd\n"))
            return false;
        while (!answers(start) && (got = read(from_shell.get(), buffer, sizeof buffer)) > 0)
            seen.append(buffer, static_cast<size_t>(got));
        // A round that was answered leaves got above zero, even if no read was needed; zero or
        // less means that the shell ended or the read failed.
        return got > 0 && seen.find("% Invalid", start) == seen.npos;
    };
    ASSERT_FALSE(alias_runs());

    output(sw.configure("cli alias name here pwd\n"));
    // The notice comes when it comes; a script that missed it would never run the alias.
    EXPECT_TRUE(cli_wait_until(std::chrono::seconds(10), alias_runs)) << seen;
    // Closing the writing end gives the shell its end of input; without it the wait below would
    // not return.
    to_shell.reset();
    EXPECT_EQ(script.wait(), 1) << "the first rounds failed";
}

TEST(Commands, OnlyPersistentVariablesOutliveTheSession)
{
    const test_switch_c sw;
    // A variable set in configuration mode is there in the next shell, while one set outside it
    // lasts for its session and is listed with a star.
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
    // The script has carriage returns, a comment and an empty line, none of which may reach the
    // commands.
    sw.write("/bootflash/go", "! a comment\r\ncd $(to)\r\n\r\npwd\r\n");
    // This script runs itself, so it ends at the nesting limit.
    sw.write("/bootflash/again", "run-script again\n");
    sw.write("/bootflash/faulty", "cd missing\npwd\n");

    // The first script moves to volatile:, but the pwd after it still prints bootflash:. The
    // second run takes its own value of "to", which is a relative directory and so starts again
    // from bootflash:.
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
    // The argument replaces $(name) inside configuration mode too, giving "hostname edge".
    output(sw.shell("run-script bootflash:name name=\"edge\"\n"));
    EXPECT_THAT(sw.running_config(), HasSubstr("hostname edge\n"));
}

TEST(Commands, TheExampleHandlerIsACommand)
{
    const std::string definition = test_data_path("../examples/handler/greet.cli");
    // The definition is handed over as text when the switch is made, so its services start with
    // the command already known.
    const test_switch_c sw(cli_read_file(definition).value());
    // The number repeats the line and the keyword ends it with an exclamation mark; without them
    // the handler prints one line with a full stop.
    EXPECT_EQ(output(sw.shell("greet Ada times 2 loudly\n")), "Hello, Ada!\nHello, Ada!\n");
}

} // namespace
