#include "cli_tparser/builtins/program_template.h"
#include "platform/system/root.h"
#include "platform/values/result_codes.h"
#include "platform/values/string.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;

TEST(program_template, maps_the_words_of_a_line)
{
    const temp_root_c root;
    const struct {
        const char *line, *pairs, *program;
    } cases[] = {
        {"ping 10.1.1.1 count 3", "ping:/bin/ping count:-c", "/bin/ping 10.1.1.1 -c 3 "},
        {"say say", "say:echo", "echo say "},
        {"go vrf red far", "\"go:a b:c\" far:", "a b:c "},
        {"go vrf red", "vrf:-V", "go -V red "},
        {"go 'a  b' '' 'c \"d'", "go:x", "x \"a  b\" \"\" 'c \"d' "},
        {"go", "go:x colonless", nullptr},
        {"go \x19", "go:x", nullptr},
    };
    for (const auto& [line, pairs, program] : cases) {
        fixed_string_c out;
        EXPECT_EQ(clic_exec_replace_build(line, pairs, out), program ? CLI_OK : CLI_ERROR) << line;
        EXPECT_STREQ(out.c_str(), program ? program : "");
    }
}

constexpr char definitions[] = R"(component clic;
command "clic_exec_replace_arg";
    mode "/exec";
    syntax "words <word>+";
    keyword words "Print each word";
    string <word> "A word" can-quote;
    cmd_data "words:printf";
end;
command "clic_exec_replace_arg";
    mode "/exec";
    syntax "context [ vrf <name> ]";
    keyword context "Print the routing context";
    keyword vrf "In a VRF";
    vrf <name> "Its name";
    cmd_data "'context:printenv QUON_CONTEXT'";
end;
command "clic_exec_replace_arg";
    mode "/exec";
    syntax "fail";
    keyword fail "Fail";
    cmd_data "$echo failing && exit 1";
end;
command "clic_pg_exec_replace_arg";
    mode "/exec";
    syntax "numbers <last>";
    keyword numbers "Count";
    string <last> "Up to";
    cmd_data "numbers:seq";
    attribute can-filter;
end;
)";

program_result_t command(const std::string& line, std::string_view answers = {})
{
    return run_program({"qel", "-c", line}, answers);
}

TEST(launcher, gives_its_program_exactly_the_typed_values)
{
    const test_switch_c sw(definitions);
    EXPECT_EQ(command(R"x(words [%s] "a  b" $HOME* `id` it's)x").output,
              "[a  b][$HOME*][`id`][it's]");
    EXPECT_EQ(sw.shell("context vrf management\ncontext\n").output, "2\n1\n");
    EXPECT_EQ(command("fail").output, "failing\n");
    EXPECT_NE(command("fail").status, 0);
    EXPECT_EQ(command("numbers 12 | grep 2").output, "2\n12\n");
    EXPECT_NE(command("numbers x").status, 0);
    EXPECT_THAT(command("uname all").output, testing::StartsWith("Linux "));
    EXPECT_THAT(command("traceroute 127.0.0.1").output, HasSubstr("traceroute to 127.0.0.1"));
}

TEST(launcher, offers_to_save_before_it_installs_a_package)
{
    const test_switch_c sw;
    sw.write("/volatile/etc/cli/extra.cli", definitions);
    run_program({"/bin/tar", "-C", cli_host_path("/volatile"), "-cf",
                 cli_host_path("/bootflash/p.tar"), "etc"});
    sw.configure("vlan 5\n");
    EXPECT_THAT(command("install package /bootflash/p.tar").output,
                HasSubstr("Canceled package install\n"));
    EXPECT_FALSE(sw.exists("/orva/etc/cli/extra.cli"));

    command("install package /bootflash/p.tar", "y\n");
    EXPECT_THAT(sw.read("/var/log/packages"), HasSubstr(" installed /bootflash/p.tar"));
    sw.stop();
    sw.start();
    EXPECT_THAT(sw.running_config(), HasSubstr("vlan 5"));
    EXPECT_EQ(command("numbers 1").output, "1\n");
}

TEST(launcher, installs_only_a_plain_file_of_the_user_s_own)
{
    const test_switch_c sw;
    sw.write("/volatile/etc/cli/extra.cli", definitions);
    ASSERT_EQ(mkfifo(cli_host_path("/volatile/p.fifo").c_str(), 0666), 0);
    std::vector<std::pair<std::string, std::string>> refused = {
        {"/volatile/p.fifo", "is not a regular file"}};
    if (geteuid() == 0) {
        // One that another user could change between the look at it and the unpacking.
        run_program({"/bin/tar", "-C", cli_host_path("/volatile"), "-cf",
                     cli_host_path("/volatile/p.tar"), "etc"});
        constexpr uid_t stranger = 4244;
        ASSERT_EQ(chown(cli_host_path("/volatile/p.tar").c_str(), stranger, stranger), 0);
        refused.emplace_back("/volatile/p.tar", "is another user's file");
    }
    for (const auto& [file, refusal] : refused) {
        const program_result_t result =
            run_program({"/usr/bin/timeout", "-s", "KILL", "30", program_path("qel"), "-c",
                         "install package " + file});
        EXPECT_EQ(result.output, "% " + file + ' ' + refusal + '\n');
    }
    EXPECT_FALSE(sw.exists("/orva/etc/cli/extra.cli"));
}

TEST(launcher, opens_the_systems_shell)
{
    const test_switch_c sw;
    setenv("SHELL", "/bin/own", 1);
    sw.write("/bootflash/scripts/shell", "echo $SHELL\n");
    EXPECT_EQ(sw.shell("run bash echo $SHELL\nsource shell\n").output, "/bin/sh\n/bin/own\n");

    terminal_session_c terminal;
    ASSERT_TRUE(terminal.prompts("switch#"));
    terminal.press("run bash\r");
    ASSERT_TRUE(terminal.shows(geteuid() == 0 ? "(shell)#" : "(shell)>"));
    terminal.press("unset HISTFILE; echo $((6 * 7))x; exit\r");
    EXPECT_TRUE(terminal.shows("42x"));
    EXPECT_TRUE(terminal.prompts("switch#"));
}

TEST(launcher, pipes_output_into_a_script)
{
    const test_switch_c sw(definitions);
    sw.write("/bootflash/scripts/mark", "sed \"s/^/$1/\"\n");
    sw.write("/bootflash/outside", "echo ran\n");
    EXPECT_EQ(command("numbers 2 | source /bootflash/scripts/mark n").output, "n1\nn2\n");
    EXPECT_THAT(command("source ../outside").output, HasSubstr("Cannot run"));
}

} // namespace
