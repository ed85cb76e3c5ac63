/*
 * Checks how a command's handler is found in its library, called and waited for, and what becomes
 * of its result, its output and the terminal. The fixture's helper describes a handler by
 * function, library and flags and executes it with an argument block, which the probe handlers
 * read for the value to return or the signal to die by. By default a handler runs in a child
 * process, and its exit status becomes the result. Flags and global modes change this, and those
 * set in a test remain for its later runs. Other tests cover jobs, completion hooks and interface
 * checks.
 */
#include "cli_private/common/switches.h"
#include "cli_tirel/handlers/completion_hooks.h"
#include "cli_tirel/handlers/handler_run.h"
#include "cli_tirel/handlers/libraries.h"
#include "cli_tirel/interfaces/ifindex.h"
#include "cli_tirel/jobs/execute.h"
#include "cli_tirel/jobs/jobs.h"
#include "cli_tirel/params/param_text.h"
#include "cli_tirel/session/session.h"
#include "platform/interfaces/if_index.h"
#include "platform/log/syslog.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/values/text.h"
#include "qel/verify.h"
#include "tests/tirel/support.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The node starts zeroed, so what is not set here counts as absent.
eol_node_t handler_node(const char* function, const char* module, uint32_t flags = 0)
{
    eol_node_t node{};
    set_text_field(node.funcid, function);
    set_text_field(node.lib, module);
    node.flags = flags;
    return node;
}

class Handlers : public testing::Test {
protected:
    // The block keeps its contents between runs, so a value set once serves several calls. The
    // path puts the block in configuration mode.
    int run(const char* function, const char* module = "tirel_probe")
    {
        const eol_node_t node = handler_node(function, module, flags);
        return tirel_execute_command(&node, block.get(), 0, "/exec/configure/vlan");
    }
    // The result, a colon, and the output.
    std::string outcome(const char* function, const char* module = "tirel_probe")
    {
        int result = 0;
        const std::string output = output_of([&] { result = run(function, module); });
        return std::to_string(result) + ":" + output;
    }
    // Flags are added and never taken away, so runs without one have to come first.
    void set(attribute which) { flags |= attribute_set_t::mask(which); }

    static bool echoes()
    {
        // Without a terminal on standard output the call fails, which counts as no echo.
        termios modes{};
        return tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_lflag & ECHO);
    }

    temp_root_c root;
    const typed_input_c no_terminal{""};
    test_block_c block;
    uint32_t flags = 0;
};

TEST_F(Handlers, TheExampleGetsItsTypedArgumentsAndBufferedTextIsNotDoubled)
{
    const int32_t twice = 2;
    // The size of 4 includes the terminating null of the name.
    block.add(1, QEL_ARG_STRING, "Ada", 4).add(2, QEL_ARG_INTEGER, &twice, sizeof twice);
    block.add(3, QEL_ARG_KEYWORD, nullptr, 0);
    const auto greet = [&] {
        // The text has no line break and is still buffered when the handler's child is made. If
        // the buffer were not emptied before that, both processes would write it.
        std::printf("before ");
        run("greet_handler", "greet");
    };
    EXPECT_EQ(output_of(greet), "before Hello, Ada!\nHello, Ada!\n");
    EXPECT_EQ(block->mode, QEL_MODE_CONFIG);
}

TEST_F(Handlers, RunInAChildUnlessTheCommandOrTheProcessSaysOtherwise)
{
    // The expected text holds this process's number, so it matches only when the handler ran here.
    const std::string here = text_format("0:%d\n", getpid());
    EXPECT_THAT(outcome("probe_print_pid"), AllOf(testing::StartsWith("0:"), testing::Ne(here)));
    g_cli_context_server = true;
    EXPECT_EQ(outcome("probe_print_pid"), here);
    // The global is put back first, so that the flag alone decides the last run.
    g_cli_context_server = false;
    set(attribute::dont_fork);
    EXPECT_EQ(outcome("probe_print_pid"), here);
}

TEST_F(Handlers, NoFailureBecomesSuccess)
{
    // An exit status has eight bits, so a returned 256 would come out as 0 and look like success;
    // it has to become 1.
    const std::pair<int, int> results[] = {{0, 0}, {3, 3}, {11, 3}, {-500, 252}, {256, 1}};
    // The runs in a child come first, because the flag for running in this process cannot be taken
    // off again.
    for (const bool inline_run : {false, true}) {
        if (inline_run)
            set(attribute::dont_fork);
        for (const auto& [returned, expected] : results) {
            block->command_id = returned;
            EXPECT_EQ(run("probe_return"), expected) << returned;
            EXPECT_EQ(WEXITSTATUS(tirel_get_eol_exit_status()), expected);
        }
    }
    // The block still holds 256, which gave 1 above. A recorded failed range takes precedence and
    // gives 109.
    qel_add_failed_ranges({.tid = 1, .members = {{1, 2}}, .name = "<vlans>"});
    EXPECT_EQ(run("probe_return"), 109);
}

TEST_F(Handlers, AFailedForkIsAFailure)
{
    // This runs in a child, since neither the change of user nor the lowered limit could be undone
    // here. It ends with 2 if the preparation fails and with 1 if the missing process goes
    // unnoticed.
    const auto without_processes = [&] {
        // The limit does not bind the superuser.
        constexpr uid_t nobody = 65534;
        const rlimit none{0, 0};
        if ((geteuid() == 0 && setuid(nobody) != 0) || setrlimit(RLIMIT_NPROC, &none) != 0)
            return 2;
        return run("probe_return") == -1 ? 0 : 1;
    };
    EXPECT_THAT(output_of([&] { EXPECT_EQ(child_process_c(without_processes).wait(), 0); }),
                testing::StartsWith("fork: "));
}

TEST_F(Handlers, ASignalDoesNotEndTheWaitForAHandler)
{
    // The action has no restart flag, so the signal interrupts a waiting call; the wait for the
    // handler then has to be taken up again.
    struct sigaction interrupting {};
    interrupting.sa_handler = [](int) {};
    ASSERT_EQ(sigaction(SIGUSR1, &interrupting, nullptr), 0);
    EXPECT_EQ(outcome("probe_pester_parent"), "3:");
}

TEST_F(Handlers, InDebugModeAHandlerWaitsForTheDebugger)
{
    const eol_node_t node = handler_node("probe_return", "tirel_probe");
    block->command_id = 3;
    tirel_set_debug_eol_mode(1);
    const std::string output = output_of([&] {
        child_process_c handler([&] { return tirel_launch_eol(&node, block.get(), 0); });
        int status = 0;
        // WUNTRACED makes the wait return when the handler stops itself, not just when it ends. It
        // stays stopped until the signal below continues it.
        ASSERT_EQ(waitpid(handler.pid(), &status, WUNTRACED), handler.pid());
        ASSERT_TRUE(WIFSTOPPED(status));
        kill(handler.pid(), SIGCONT);
        EXPECT_EQ(handler.wait(), 3);
    });
    // The mode is global, so it is turned off before the output is checked.
    tirel_set_debug_eol_mode(0);
    EXPECT_THAT(output, HasSubstr("3. Put breakpoint on [probe_return]\n"));
}

TEST_F(Handlers, WhatCannotBeCalledSaysWhy)
{
    // A result of 10 means that the library could not be had, and 12 that no function could be
    // called in it.
    EXPECT_EQ(outcome("probe_return", ""), "10:");
    EXPECT_THAT(outcome("f", "absent"),
                testing::StartsWith("10:\n Stub Library could not be opened\n *** "));
    EXPECT_THAT(outcome("absent"), testing::StartsWith("12:\nInternal error("));
    EXPECT_EQ(outcome(""), "12:\n *** Null EOL function ***\n");
    EXPECT_EQ(outcome("a;b"), "12:");
    // The block's handle becomes -1 as the old one is closed, so the block no longer refers to it.
    close_cli_zeq_handle(std::exchange(block->zeq_handle, -1));
    EXPECT_THAT(outcome("probe_return"), testing::StartsWith("1:ZEQ failure: "));
}

TEST_F(Handlers, BootstrapModeAndTheFilterSkipOtherCommands)
{
    block->command_id = 3;
    tirel_set_bootstrap_mode(1);
    // A skipped command counts as a success, so 0 here and 3 below tell whether the handler ran.
    EXPECT_EQ(run("probe_return"), 0);
    set(attribute::bootstrap_cmd);
    EXPECT_EQ(run("probe_return"), 3);
    tirel_set_execution_filter(0x1);
    EXPECT_EQ(run("probe_return"), 0);
    tirel_set_execution_filter(0x8000);
    EXPECT_EQ(run("probe_return"), 3);
}

TEST_F(Handlers, ACrashIsReportedButAnInterruptIsNot)
{
    // The crash is intended, so the limit keeps it from leaving a core file.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    block->command_id = SIGSEGV;
    EXPECT_THAT(outcome("probe_spoil_terminal"),
                testing::StartsWith("11:Internal error during command execution (11 "));
    EXPECT_THAT(root.read(CLI_SYSLOG_PATH),
                HasSubstr("EOL function probe_spoil_terminal from library libtirel_probe.so exited "
                          "due to Signal 11"));
    // An interrupt gives its number as the result like the crash, but nothing is printed.
    block->command_id = SIGINT;
    EXPECT_EQ(outcome("probe_spoil_terminal"), "2:");
}

TEST_F(Handlers, TheShellGetsItsTerminalBackAsItWas)
{
    // SIGKILL cannot be caught, so the handler gets no chance to repair the terminal and the shell
    // must do it.
    block->command_id = SIGKILL;
    for (const int with_job_control : {0, 1}) {
        const auto session = [&] {
            job_handling = with_job_control;
            qel_tamber_init_shell();
            // The number tells what went wrong: 1 for the result, 2 for an echo left off, 3 for a
            // terminal that another process group still holds.
            return run("probe_spoil_terminal") != SIGKILL ? 1
                   : !echoes()                            ? 2
                   : tcgetpgrp(STDIN_FILENO) != getpgrp() ? 3
                                                          : 0;
        };
        EXPECT_EQ(on_terminal(session), 0) << with_job_control;
    }
    set(attribute::dont_restore_term);
    // With the restoring turned off, the echo must still be missing, which gives 0.
    EXPECT_EQ(on_terminal([&] { return run("probe_spoil_terminal"), echoes(); }), 0);
}

TEST_F(Handlers, AJobPipesAHandlerIntoAProgram)
{
    const eol_node_t node = handler_node("greet_handler", "greet");
    block.add(1, QEL_ARG_STRING, "Ada", 4);
    const auto pipe_into = [&](const char* program) {
        tirel_job_t* job = tirel_add_job_entry();
        // The handler is the first stage and the program the second, in the order in which they
        // are added. The output is collected before the job is deleted.
        tirel_add_process_entry(job, &node, block.get(), 0, nullptr, ACTION_NO_FORK);
        tirel_add_process_entry(job, nullptr, nullptr, 0, tirel_str_split(program, nullptr),
                                ACTION_FORK);
        const std::string output = output_of([&] { tirel_launch_job_nested(job, 1); });
        tirel_delete_job_entry(job, 1);
        return output;
    };
    EXPECT_EQ(pipe_into("tr a-z A-Z"), "HELLO, ADA.\n");
    EXPECT_EQ(pipe_into("/no/such/program"), "\nError : No such file or directory\n");
}

TEST(PipeStage, TakesTheProgramAndAtMostFourteenWordsThatAreNotEmpty)
{
    std::vector<std::string> texts = {"LS", "-l", "", "/tmp"};
    const auto vector_of = [&](const char* name) {
        // These pointers lead into the strings of texts, which therefore must stay unchanged
        // during the call. A null ends the list.
        std::vector<char*> words;
        for (std::string& text : texts)
            words.push_back(text.data());
        words.push_back(nullptr);
        std::vector<std::string> arguments;
        char** vector = tirel_pipe_exec_args_list(name, words.data());
        for (char** argument = vector; argument && *argument; ++argument)
            arguments.emplace_back(*argument);
        tirel_pipe_free_args_list(vector);
        // After freeing, the first entry must be null.
        EXPECT_TRUE(!vector || !vector[0]);
        return arguments;
    };
    // The first word equals the program's name but for case, so it is not repeated as an argument,
    // and the empty word is left out.
    EXPECT_THAT(vector_of("ls"), ElementsAre("ls", "-l", "/tmp"));
    EXPECT_THAT(vector_of(""), IsEmpty());

    texts.clear();
    for (int i = 0; i < 20; ++i)
        texts.push_back("w" + std::to_string(i));
    // Here w0 differs from the name and stays. The program and the fourteen words w0 to w13 make
    // fifteen, and the other six are dropped.
    const std::vector<std::string> arguments = vector_of("prog");
    ASSERT_EQ(arguments.size(), 15u);
    EXPECT_EQ(arguments.back(), "w13");
}

TEST(ModePath, DecidesTheModeOfABlockThatHasNone)
{
    // Case does not matter and the start of the path is enough, which is why "/executive" counts
    // as exec. A missing path is treated like an unknown one.
    const std::pair<const char*, int> cases[] = {
        {"/EXEC/CONFIGURE/if", QEL_MODE_CONFIG},
        {"/exec", QEL_MODE_EXEC},
        {"/executive", QEL_MODE_EXEC},
        {"/global", QEL_MODE_OTHER},
        {nullptr, QEL_MODE_OTHER},
    };
    for (const auto& [path, mode] : cases)
        EXPECT_EQ(get_prc_mode_from_path(path), mode) << (path ? path : "null");
}

TEST_F(Handlers, AStoppedJobCanBeContinued)
{
    tirel_job_t* earlier = tirel_add_job_entry();
    tirel_job_t* job = tirel_add_job_entry();
    // The earlier job is removed while the later one is in use, which must remain in the list and
    // be found by its process.
    tirel_delete_job_entry(earlier, 0);
    tirel_process_t* process = tirel_add_process_entry(job, nullptr, nullptr, 0, nullptr, 1);
    job->pgid = process->pid = fork();
    if (process->pid == 0) {
        // The child leads a group of its own, whose number equals its process number and thus the
        // job's pgid. A signal to the group therefore reaches it and not this process.
        setpgid(0, 0);
        raise(SIGSTOP);
        // Leaving with _exit keeps the child from writing this process's buffered output a second
        // time.
        _exit(7);
    }
    tirel_wait_for_job(job);
    EXPECT_TRUE(tirel_job_is_stopped(job));
    job_handling = 1;
    // The child goes on behind its stop and ends with 7, and the job is complete on return.
    tirel_continue_job(job, 1);
    EXPECT_TRUE(tirel_job_is_completed(job));
    EXPECT_EQ(WEXITSTATUS(process->status), 7);
    // A process that belongs to no job is reported with -1.
    EXPECT_EQ(tirel_mark_process_status(getpid(), 0), -1);
    tirel_delete_job_entry(job, 0);
}

TEST_F(Handlers, LibrariesAreCachedOnlyOnRequest)
{
    void* library = find_dlopen_handle("libgreet.so");
    EXPECT_NE(library, nullptr);
    EXPECT_EQ(find_dlopen_handle("libgreet.so"), library);
    EXPECT_EQ(find_dlopen_handle("libGREET.so"), nullptr);
    // Neither the repeated request nor the failed one adds an entry to the list.
    EXPECT_EQ(dlopen_list_head->next, nullptr);

    // The debugging output names the argument by its number but must not show its value.
    block.add(4, QEL_ARG_STRING, "secret", 7);
    EXPECT_THAT(output_of([&] { tirel_debug_print_pinfo(block.get()); }),
                AllOf(HasSubstr("argument 0: tid 0x4"), Not(HasSubstr("secret"))));
}

TEST_F(Handlers, AHookListsValuesAndAFaultyOneListsNone)
{
    const auto values = [&](const char* text, int subtype) {
        // The pointer frees the list at the end of the call, so the values are copied into strings
        // first.
        const completions_ptr list(tirel_dynamic_str_get_entries(block.get(), text, subtype));
        std::vector<std::string> found;
        for (uint32_t i = 0; i < list->count; ++i)
            found.emplace_back(list->completions[i]->value);
        return found;
    };
    EXPECT_THAT(values("fab", -19), ElementsAre("fabric1", "fabric2"));

    // The probe takes the name of the library that subtype -3 asks for, so it must be installed
    // before the first such request.
    install_probe("/orva/lib/libbootvar.so");
    EXPECT_THAT(values("", -3), ElementsAre("image", "image"));
    // The text tells the probe which faulty answer to give; each must end in an empty list and not
    // a crash.
    for (const char* fault : {"null", "error", "no array", "no entry", "no value"})
        EXPECT_THAT(values(fault, -3), IsEmpty()) << fault;
    for (const int without_hook : {0, -5, -4, -22})
        EXPECT_THAT(values("", without_hook), IsEmpty());
}

TEST_F(Handlers, TheExampleOwnerVerifiesInterfaces)
{
    // The row names the library and the function that check interfaces of its kind, and the range
    // below carries the same mask.
    interface_table_entry_ row{};
    row.mask = if_mask::ethernet;
    set_text_field(row.lib, "eightports");
    set_text_field(row.verify_func, "eightports_verify");
    const auto verify = [&](const char* low, const char* high) {
        qel_intf_range_t_ range{
            0, 1, row.mask, {{if_index_from_name(low), if_index_from_name(high)}}};
        const char* message = nullptr;
        const pnode_t node{};
        return tirel_ifindex_verify(&row, &range, &message, 0, &node);
    };
    EXPECT_EQ(verify("ethernet1/1", "ethernet1/8"), QEL_INTF_VERIFIED);
    // Ports 7 and 8 exist but 9 does not, so the range is reported as partly valid.
    EXPECT_EQ(verify("ethernet1/7", "ethernet1/9"), QEL_INTF_PARTIAL_RANGE);
}

} // namespace
