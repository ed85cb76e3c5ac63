// Pipes and redirection.
#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/output_pipes.h"
#include "cli_private/dispatch/redirection.h"
#include "platform/runtime/component.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class Output : public dispatcher_fixture_c {
protected:
    Output()
    {
        components.answer = [](const auto& message, msg_c&) {
            return std::printf("from %s\n", message.full_name.c_str()) > 0 ? CLI_OK : CLI_ERROR;
        };
    }

public:
    void run_inside(const char* line) { dispatcher.handle_command(line, &filter); }

    static auto entries_of(const std::string& directory)
    {
        return std::distance(std::filesystem::directory_iterator(directory), {});
    }
};

TEST_F(Output, TypedValuesStayDataInFilterCommands)
{
    const std::pair<std::string, lines_t> cases[] = {
        {"section \"foo bar\"", {"/orva/bin/qel-section.sh -v 'pattern=foo[ ]bar'"}},
        {"source /bootflash/scripts/f.py 1", {"/orva/bin/qel -c 'source f.py 1'"}},
        {"source /orva/bin/cli-scripts/f.py", {"/orva/bin/qel -c 'source sys/f.py'"}},
        {"source /bootflash/scripts/f it's", {"/orva/bin/qel -c \"source f it's\""}},
        {"source /bootflash/scripts/f ; reload", {}},
        {"source /elsewhere/f", {}},
        {"edit \"a b\" it's", {"/orva/bin/qel-potpourri.sh edit 'a b' \"it's\""}},
        {"xpath", {"/orva/bin/qel -x //dns:__readonly__"}},
        {"xpath //a -c reload", {"/orva/bin/qel -x '//a -c reload'"}},
        {"xpath a'b\"c", {}},
        {"xpath " + std::string(1000, 'x'), {}},
        {"qel anything", {"/orva/bin/qel -J"}},
        {"top 2", {"/orva/bin/qel-top.sh 80 24", "no-more"}},
        {"grep -i x", {"grep -i x"}},
    };
    for (const auto& [segment, expected] : cases) {
        string_array_c list;
        bool taken = false;
        output = printed_by([&] { taken = cli_translate_pipe("show x", segment.c_str(), list); });
        EXPECT_EQ(lines_t(list.begin(), list.end()), expected) << segment;
        EXPECT_EQ(taken, !expected.empty()) << segment;
        EXPECT_EQ(output.empty(), taken) << segment;
    }
    EXPECT_EQ(g_cli_loop_it_pause, 2);
}

TEST_F(Output, DiffComparesWithThePreviousRunOfTheSameCommand)
{
    const std::string base = text_format("/volatile/qel_diff_1__%d_show_vlan", getpid());
    run("show vlan | grep a | diff");
    EXPECT_THAT(pipes(),
                ElementsAre("grep a", "tee " + base + ".new", "qel-diff.sh " + base + " ''"));

    root.write(base + ".new", "first");
    run("show vlan | diff");
    // Others share the directory.
    for (const char* end : {".new", ".old"}) {
        struct stat status {};
        ASSERT_EQ(stat(cli_host_path(base + end).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600U) << end;
    }
    root.write(base + ".new", "second");
    string_array_c again;
    cli_massage_diff_pipe("show vlan", "diff again", again);
    EXPECT_EQ(again.count(), 1U);
    EXPECT_EQ(root.read(base + ".old"), "first");

    root.write("/volatile/qel_diff_1__1_other.new", "");
    cli_cleanup();
    EXPECT_EQ(entries_of(cli_host_path("/volatile")), 1);
    run("show vlan");
    EXPECT_THAT(pipes(), IsEmpty());
}

TEST_F(Output, ARedirectionTakesEveryInstancesOutputAndLeavesNothingOpen)
{
    command("show pool", "", mode_path::exec, "pool");
    add_instance("pool", "a");
    add_instance("pool", "b");
    // The first lines open what lasts: the lock file, and the slot of a process that reads often.
    for (int line = 0; line < 8; ++line)
        run("show vlan > volatile:warm-up");
    const auto descriptors = entries_of("/proc/self/fd");

    EXPECT_EQ(run("show pool > volatile:out | grep skipped"), CLI_OK) << output;
    EXPECT_EQ(output, "");
    EXPECT_THAT(pipes(), IsEmpty());
    run("show vlan >> volatile:out");
    EXPECT_EQ(root.read("/volatile/out"), "from pool-a\nfrom pool-b\nfrom demo\n");

    answer_with("n\ny\n");
    EXPECT_EQ(run("show vlan > volatile:out"), CLI_ERROR);
    EXPECT_THAT(output, HasSubstr("Do you want to overwrite"));
    EXPECT_EQ(run("show vlan > volatile:out"), CLI_OK);
    EXPECT_EQ(root.read("/volatile/out"), "from demo\n");

    command("show refused", "validate-handler judge/dispatch_handlers/0");
    EXPECT_EQ(run("show refused > volatile:refused"), CLI_ERROR);
    run("show vlan");
    EXPECT_EQ(output, "from demo\n");
    EXPECT_EQ(entries_of("/proc/self/fd"), descriptors);
}

TEST_F(Output, AsksForAMissingFileNameAndSaysWhatCannotBeOpened)
{
    answer_with("../escape\nmy file\ny\n");
    EXPECT_EQ(run("show vlan > volatile:"), CLI_OK);
    EXPECT_THAT(output, HasSubstr("Invalid filename\n"));
    EXPECT_EQ(root.read("/volatile/my"), "from demo\n");

    EXPECT_EQ(run("show vlan > volatile:none/out"), CLI_ERROR);
    EXPECT_EQ(output, "Error: could not open temporary file /volatile/none/out (errno=2)\n");

    cli_set_zipped_redirection(1);
    run("show vlan | grep a > volatile:zipped");
    EXPECT_THAT(pipes(), ElementsAre("grep a", "gzip"));
    EXPECT_EQ(run("show vlan >> volatile:zipped"), CLI_ERROR);
    EXPECT_EQ(output, "Error: can't append to compressed file\n");
}

TEST(OutputFileName, NoComponentLeadsUpAndOut)
{
    const std::tuple<const char*, int, int> cases[] = {
        {"../x", 285, 0},     {"a/../b", 285, 0}, {"a/..", 285, 1},
        {"a..b/c..", 285, 1}, {"..x/y", 285, 1},  {"ab/../", 3, 1},
        {"ab/../", 6, 0},     {"x", 0, 0},        {nullptr, 285, 0},
    };
    for (const auto& [name, length, valid] : cases)
        EXPECT_EQ(is_valid_filename(name, length), valid)
            << (name ? name : "null") << ' ' << length;
}

TEST_F(Output, ARemoteTargetGetsATemporaryFileThatThenGoes)
{
    root.write("/tmp/bin/scp",
               "#!/bin/sh\nwhile [ $1 != -- ]; do shift; done\nstat -c %a $2; cat $2; echo $3\n",
               0755);
    setenv("PATH", (cli_host_path("/tmp/bin") + ":" + std::getenv("PATH")).c_str(), 1);
    // Whatever has the name that the file would once have had is none of its business.
    const std::string planted = text_format("/volatile/vlans_%d", getppid());
    root.write(planted, "planted");
    answer_with("n\n");
    EXPECT_EQ(run("show vlan > sftp://ada@server/reports/vlans"), CLI_OK);
    EXPECT_EQ(output, "600\nfrom demo\nada@server:/reports/vlans\n");
    EXPECT_EQ(root.read(planted), "planted");
    std::filesystem::remove(cli_host_path(planted));
    // As long as the whole URI may be: the temporary file's name still has room for the rest.
    const std::string longest_name(244, 'x');
    EXPECT_EQ(run("show vlan > sftp://a@h/" + longest_name), CLI_OK);
    EXPECT_EQ(output, "600\nfrom demo\na@h:/" + longest_name + "\n");

    EXPECT_EQ(run("show vlan > ftp://ada:word@127.0.0.1:1/vlans"), CLI_ERROR);
    EXPECT_THAT(output,
                testing::EndsWith("server\nError: failed to copy to ftp:127.0.0.1//vlans\n"));
    EXPECT_EQ(entries_of(cli_host_path("/volatile")), 0);
}

TEST_F(Output, ALineInsideAnotherLeavesItsPipesRedirectionAndRecordAlone)
{
    command("show outer", "attribute account", mode_path::exec, "clic");
    cli_register_cmd(
        "show",
        [](_cli_data_t*, void* self) {
            auto& test = *static_cast<Output*>(self);
            test.run_inside("show vlan | grep inner > volatile:inner");
            test.run_inside("show version");
            return int{CLI_OK};
        },
        this);

    EXPECT_EQ(run("show outer | grep a > volatile:outer"), CLI_OK);
    EXPECT_EQ(output, "");
    EXPECT_EQ(root.read("/volatile/inner"), "from demo\n");
    EXPECT_EQ(root.read("/volatile/outer"), "from demo\n");
    EXPECT_THAT(pipes(), ElementsAre("grep a"));
    EXPECT_THAT(accounted, ElementsAre("show outer | grep a > volatile:/outer (SUCCESS)"));
}

TEST_F(Output, TheXmlPipesAreRefusedOrTakenOverWhereTheyMustBe)
{
    command("show plain", "attribute xml-invisible");
    command("show running-config");
    EXPECT_EQ(run("show plain | xml"), CLI_ERROR);
    EXPECT_EQ(output, "Error: This command does not support XML output.\n");
    EXPECT_EQ(run("show running-config | validate-xml"), CLI_ERROR);
    EXPECT_THAT(components.sent, IsEmpty());

    run("show running-config | xml | grep a");
    EXPECT_EQ(g_show_config_in_xml, 1);
    EXPECT_THAT(pipes(), ElementsAre("grep a"));
}

} // namespace
