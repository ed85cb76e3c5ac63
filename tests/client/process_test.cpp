/*
 * Checks how a command text is split into arguments, how its program is found and run, and what
 * status, output and files it leaves. The tests use real programs and small scripts below the
 * temporary root, so what they compare is what a child process received or printed. Some of them
 * change the environment, the working directory or the limits of the test process itself, because
 * children take these over.
 */
#include "cli_tirel/session/session.h"
#include "cli_tparser/process/spawn.h"
#include "cli_tparser/process/utilities.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/values/text.h"
#include "tests/client/client_test.h"

#include <filesystem>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using process = client_test_c;

TEST_F(process, a_command_text_becomes_the_arguments_of_its_program)
{
    // The user's name is part of the path of a named connection, as in /tmp/ssh_admin_backup, so
    // it has to be set before any such path is made.
    set_text_field(g_cli_user_name, "admin");
    // A named connection is a socket of the user's own, not what a link or a file leads to.
    const auto plant = [](const char* name) {
        // Binding creates the socket's file, which stays when the descriptor is closed on return.
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        set_text_field(address.sun_path, clic_ssh_control_path(name));
        const unique_fd_c made(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        return bind(made.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    };
    ASSERT_TRUE(plant("backup"));
    // The link leads to a good socket and must be refused all the same, as must the plain file
    // below.
    ASSERT_EQ(
        symlink(clic_ssh_control_path("backup").c_str(), clic_ssh_control_path("linked").c_str()),
        0);
    root.write("/tmp/ssh_admin_plain", "");
    const std::string long_name(200, 'x');
    // An empty argument list stands for a text that is refused. Options behind "--" are moved
    // before it, so "grep -- foo -i -n" keeps foo as its pattern. File names are quoted for a
    // shell at the other end: in 'it'\''s' the quote is closed, one escaped quote follows, and the
    // quote is opened again.
    const std::pair<std::string, clic_argv_t> cases[] = {
        {"  a 'b c'\t\"d'\" e\"f", {"a", "b c", "d'", "e\"f"}},
        {"a 'b", {"a"}},
        {"a '' b", {"a", "", "b"}},
        {"grep -- foo -i -n", {"grep", "-i", "-n", "--", "foo"}},
        {"egrep -- foo -i", {"egrep", "-i", "--", "foo"}},
        {"grep -i -- --", {"grep", "-i", "--", "--"}},
        {"cp --force a b c", {"cp", "--force", "a", "b", "c"}},
        {"sscp backup \"it's\"",
         {"ssh", "-o", "ControlPath=" + cli_host_path("/tmp/ssh_admin_backup"), "exec", "cat", ">",
          "'it'\\''s'"}},
        {"scp h vrf management f1",
         {"/orva/bin/qel", "-S", "h", "management", "none", "cat > 'f1'"}},
        {"scp h vrf", {"/orva/bin/qel", "-S", "h", "none", "none", "none"}},
        {"source /orva/bin/cli-scripts/x a", {"/orva/bin/qel", "-c", "source sys/x a"}},
        {"source /bootflash/scripts/y " + long_name,
         {"/orva/bin/qel", "-c", "source y " + long_name}},
        {"source y 'a ; reload'", {}},
        {"source y", {}},
        {"sscp backup", {}},
        {"sscp linked f", {}},
        {"sscp plain f", {}},
        {"sscp missing f", {}},
        {" ", {}},
    };
    for (const auto& [text, argv] : cases) {
        clic_command_t command;
        EXPECT_EQ(clic_parse_args(text, command), !argv.empty()) << text;
        EXPECT_EQ(command.argv, argv) << text;
    }

    // Three hundred words are more than the limit; the list stops there, and the history says so.
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "w ";
    EXPECT_EQ(clic_split_args(many).size(), CLI_MAX_ARGS);
    EXPECT_TRUE(history_has("Reached CLI_MAX_ARGS"));
}

// The host looks like an option, so it has to come behind "--". The askpass program prints the
// password without a newline, which is why grep's count follows it directly. That count is 0 when
// the password is not among the arguments of the parent process.
TEST_F(process, a_remote_copy_gets_its_password_by_descriptor)
{
    // This ssh shows what the real one would be told.
    root.write("/tmp/ssh",
               "#!/bin/sh\necho \"$@\"; \"$SSH_ASKPASS\" 'Password:'\n"
               "tr '\\0' ' ' </proc/$PPID/cmdline | grep -c s3cret\n",
               0755);
    // Puts the script above in front of the real ssh.
    setenv("PATH", (cli_host_path("/tmp") + ":/usr/bin:/bin").c_str(), 1);
    const std::string output = output_of([&] { session.invoke("scp -oEvil password s3cret f"); });
    EXPECT_THAT(output, HasSubstr("-- -oEvil cat > 'f'\ns3cret0\n"));
}

TEST_F(process, programs_are_found_in_the_program_directory_and_then_on_the_path)
{
    root.write("/tmp/sh", "echo \"local $1\"", 0755);
    ASSERT_EQ(chdir(cli_host_path("/tmp").c_str()), 0);
    // An empty entry in the path means the current directory, and its place counts: in front it
    // wins over /bin, at the end it comes after it. Without such an entry a name found nowhere
    // gives null.
    EXPECT_STREQ(findpath(":/bin", "sh", X_OK), "./sh");
    EXPECT_STREQ(findpath("/bin:", "sh", X_OK), "/bin/sh");
    EXPECT_STREQ(findpath("/nowhere:", "sh", X_OK), "./sh");
    EXPECT_EQ(findpath("/nowhere", "sh", X_OK), nullptr);
    // It has no interpreter line.
    EXPECT_EQ(output_of([&] { session.invoke("./sh 'a b'"); }), "local a b\n");

    EXPECT_EQ(session.program_path("more"), cli_host_path("/orva/bin/more"));
    // A name that the program directory lacks comes back unchanged.
    EXPECT_EQ(session.program_path("sh"), "sh");
    EXPECT_EQ(session.exec("sh"), CLI_ERROR);
    EXPECT_EQ(clic_find_in_path("no-such-shell"), cli_host_path("/orva/bin") + '/');
}

TEST_F(process, a_status_tells_how_the_program_ended)
{
    EXPECT_EQ(session.invoke("sh -c 'exit 3'"), 3);
    EXPECT_EQ(session.invoke_argv({"no-such-program"}), CLIC_STATUS_NOT_RUN);
    // For a program that a signal ended, the status is the number of the signal.
    EXPECT_EQ(session.invoke_argv({"sh", "-c", "kill -INT $$"}), SIGINT);
    // The shell survives its own interrupt and reaches "exit 4", so a program in the background
    // runs with SIGINT ignored.
    EXPECT_EQ(clic_wait(session.invoke_in_background("sh -c 'kill -INT $$; exit 4'")), 4);
    EXPECT_EQ(clic_fork_exec_pipe({"echo", "5"}, {"sh", "-c", "read n; exit $n"}), 5);
    // A failure of the first program wins over the status of the second, so this gives 1 and not
    // 6; above, echo succeeded and the 5 came through.
    EXPECT_EQ(clic_fork_exec_pipe({"false"}, {"sh", "-c", "exit 6"}), 1);

    auto commands = list_of({"true", "sh -c 'exit 1'", "sh -c 'exit 2'"});
    // The first status that is not 0 counts: neither the 2 of the last program nor the sum of 3.
    EXPECT_EQ(session.invoke_cmd_list(commands, STDIN_FILENO, STDOUT_FILENO), 1);
    EXPECT_EQ(commands.count(), 0u);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // signal() returns the handler it replaces, so this shows that SIGQUIT has its default action
    // again after the runs.
    EXPECT_EQ(signal(SIGQUIT, SIG_DFL), SIG_DFL);
}

TEST_F(process, the_system_shell_starts_in_the_users_directory_with_the_idle_timeout)
{
    session.idle_timer.update_timer(90);
    const std::string before = std::filesystem::current_path();
    EXPECT_EQ(output_of([&] { session.invoke_with_shell("echo $TMOUT; pwd"); }),
              "90\n" + cli_host_path("/userdata") + '\n');
    // The change of directory must happen in the child alone.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(process, a_question_is_asked_until_a_whole_line_answers_it)
{
    // The empty line takes the preset "y" and gives 0, and "N" gives 1. The line of thirty
    // characters is refused as a whole; if its last "y" were read as an answer of its own, the "Y"
    // behind it would be left for the next question.
    give_input("\nN\n" + std::string(29, 'x') + "y\nY\n\n");
    std::vector<int> answers;
    const std::string output = output_of([&] {
        for (const char* preset : {"y", "y", "n", "maybe"})
            answers.push_back(clic_get_yes_no("Sure?", preset));
        answers.push_back(clic_get_yes_no("Sure?", nullptr));
    });
    EXPECT_THAT(answers, ElementsAre(0, 1, 0, -1, -1));
    EXPECT_EQ(output, "Sure? [y]/n Sure? [y]/n Sure? y/[n] Invalid choice '" +
                          std::string(29, 'x') +
                          "y'\nSure? y/[n] Sure? y/n Invalid choice ''\nSure? y/n ");
}

TEST_F(process, moving_and_copying_lose_no_file)
{
    // The call fills in the name and also creates the file.
    char name[CLIC_TMPNAM_SIZE];
    ASSERT_THAT(clic_tmpnam(name), StartsWith("/tmp/cli_"));
    EXPECT_TRUE(root.exists(name));
    root.write(name, "new");
    // A name with a leading dash and a blank shows whether it reaches the programs as one argument
    // and not as an option.
    root.write("/bootflash/-a b", "old");

    // Here 1 means moved and 0 means failed, the other way round than an exit status.
    EXPECT_EQ(clic_file_move("/tmp/missing", "/bootflash/-a b"), 0);
    EXPECT_EQ(clic_file_move("/bootflash/-a b", "/bootflash/-a b"), 1);
    EXPECT_EQ(clic_shell_copy(&session, "/bootflash/-a b", "/bootflash/'c"), CLI_OK);
    // The copy also shows that neither the failed move nor the move onto itself harmed the file.
    EXPECT_EQ(root.read("/bootflash/'c"), "old");
    EXPECT_EQ(clic_shell_copy(&session, "/tmp/missing", "/bootflash/'c"), CLI_ERROR);

    EXPECT_EQ(clic_file_move(name, "/bootflash/-a b"), 1);
    EXPECT_EQ(root.read("/bootflash/-a b"), "new");
    EXPECT_FALSE(root.exists(name));
}

TEST_F(process, start_up_raises_the_core_limit_or_says_what_it_cannot_raise)
{
    // The soft core limit can rise from 0 to 4096 without privilege. The stack stands at 1 MiB
    // with no room below its hard limit, and start-up wants 2 MiB, which the message gives in
    // hexadecimal as 200000.
    const rlimit small_core{0, 4096}, small_stack{1 << 20, 1 << 20};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &small_core), 0);
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &small_stack), 0);
    testing::internal::CaptureStderr();
    clic_init_check_rlimit();
    const std::string output = testing::internal::GetCapturedStderr();

    rlimit core{}, stack{};
    getrlimit(RLIMIT_CORE, &core);
    getrlimit(RLIMIT_STACK, &stack);
    EXPECT_EQ(core.rlim_cur, 4096u);
    // Only a privileged process may raise a hard limit.
    if (output.empty())
        EXPECT_EQ(stack.rlim_cur, 2u << 20);
    else
        EXPECT_THAT(output, HasSubstr("new softlimit 200000 hardlimit 200000\n"
                                      "old softlimit 100000 hardlimit 100000\n"));
}
