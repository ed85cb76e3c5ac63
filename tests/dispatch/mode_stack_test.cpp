#include "tests/dispatch/dispatcher_fixture.h"

#include "cli_private/dispatch/mode_operations.h"
#include "cli_private/grammar/command_search.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/system/config_lock.h"

#include <csignal>

#include <semaphore.h>
#include <sys/time.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ModeStack : public dispatcher_fixture_c {
protected:
    mode_stack_c& stack = dispatcher.get_mode_stack();

    std::string way_back()
    {
        const std::unique_ptr<char, void (*)(void*)> line(stack.get_commands(), std::free);
        return line.get();
    }
};

TEST_F(ModeStack, KeepsTheLinesThatEnteredItsModes)
{
    EXPECT_EQ(way_back(), "end");
    stack.pop();
    EXPECT_EQ(readable(stack.get_fq()), "|ex");

    prepare({"conf", "int eth1/1"});
    EXPECT_EQ(mode(), "/exec/configure/if-ethernet");
    EXPECT_EQ(way_back(), "conf ; interface ethernet1/1");
    EXPECT_TRUE(stack.get_top()->args.has_keyword("/exec/configure:interface"));

    std::string fq;
    EXPECT_EQ(readable(stack.get_fq_command("/exec/configure/if-loopback", fq, "x")),
              "|ex|conf|interface ethernet1/1|x");
    EXPECT_EQ(readable(stack.get_fq_command("/exec", fq, "x")), "|ex|x");
    EXPECT_EQ(stack.pop_to(CLI_VLAN_MODE), 0);
    EXPECT_EQ(stack.get_size(), 3);
}

TEST_F(ModeStack, IsRebuiltFromAFullyQualifiedCommand)
{
    parse_context_c last(&server);
    stack.populate_from_fqcmd("\031ex\031conf\031vlan 7\031name blue", last);
    EXPECT_EQ(mode(), CLI_VLAN_MODE);
    EXPECT_EQ(readable(stack.get_fq()), "|ex|conf|vlan 7");
    EXPECT_STREQ(last.string_or("<name>"), "blue");
}

TEST_F(ModeStack, FollowsACommandToTheModeThatKnowsIt)
{
    const std::pair<const char*, const char*> steps[] = {
        {"configure", "|ex|conf"},
        {"vlan 5", "|ex|conf|vlan 5"},
        {"show vlan", "|ex|conf|vlan 5"},
        {"vlan 6", "|ex|conf|vlan 6"},
        {"hostname a", "|ex|conf"},
        {"no vlan 6", "|ex|conf"},
        {"vlan 7", "|ex|conf|vlan 7"},
        {"exit", "|ex|conf"},
        {"vlan 8", "|ex|conf|vlan 8"},
        {"configure", "|ex|conf"},
        {"end", "|ex"},
    };
    for (const auto& [line, fq] : steps) {
        EXPECT_EQ(run(line), CLI_OK) << line << output;
        EXPECT_EQ(readable(stack.get_fq()), fq) << line;
    }
}

TEST_F(ModeStack, ACommandThatChangesAPortEntersItsNewMode)
{
    components.answer = [](const auto& message, msg_c&) {
        if (message.handler == "switchport")
            im_set_if_layermode(if_index_from_name("ethernet1/1"), im_layer_switched);
        return CLI_OK;
    };
    prepare({"configure", "interface ethernet1/1", "switchport", "switchport mode trunk"});
    EXPECT_EQ(mode(), "/exec/configure/if-ethernet-switch");
    EXPECT_EQ(stack.get_size(), 3);

    // Verifying changes no port, yet must know where the next lines belong.
    g_cli_verify_mode = 1;
    prepare({"interface ethernet1/2", "switchport", "switchport mode trunk"});
}

TEST_F(ModeStack, TellsAModesNotifieesWhenItIsLeft)
{
    for (const char* name : {"clic-7", "absent", "demo"})
        modes.find_mode(CLI_VLAN_MODE)->add_change_notifiee(name);
    prepare({"configure", "vlan 5"});
    stack.set_mode_data(42);

    dispatcher.pop_to(mode_path::exec);
    ASSERT_EQ(components.sent.size(), 1U);
    const auto& [name, handler, reason, fields] = components.sent[0];
    EXPECT_EQ(name + " " + handler, "demo _exit_/exec/configure/vlan_cmd");
    EXPECT_STREQ(fields.string_or("_CLI_NEXT_MODE_FIELD"), mode_path::configure);
    EXPECT_EQ(*fields.find(field::mode_session_data)->as<uint32_t>(), 42U);
    EXPECT_EQ(fields.integer_or("/exec/configure:<id>"), 5);

    prepare({"configure", "vlan 5"});
    stack.set_exit_notifications(false);
    dispatcher.pop_to(mode_path::exec);
    EXPECT_THAT(components.sent, IsEmpty());
}

TEST_F(ModeStack, AModeChangeThatMayNotHappenLeavesTheStackAsItWas)
{
    prepare({"configure", "interface ethernet1/1"});
    // An exec command that enters no mode runs where the session is.
    EXPECT_EQ(dispatcher.auto_mode_change(mode_path::exec, false), 0);
    EXPECT_EQ(mode(), "/exec/configure/if-ethernet");
    EXPECT_EQ(dispatcher.auto_mode_change(mode_path::exec, true), 1);
    EXPECT_EQ(mode(), mode_path::exec);

    tlv_ptrs_c args;
    EXPECT_EQ(dispatcher.chmode("\031ex\031NO configure", mode_path::configure, args, nullptr),
              MODE_UNCHANGED);
    g_cli_config_mode = 0;
    output = printed_by([&] {
        EXPECT_EQ(stack.switch_mode(mode_path::configure, nullptr, nullptr), MODE_UNCHANGED);
    });
    EXPECT_EQ(output, "Configuration mode is currently disabled\n");
    EXPECT_EQ(stack.get_size(), 1);

    stack.interface_key() = 5;
    stack.pop();
    EXPECT_EQ(stack.get_size(), 1);
    EXPECT_EQ(stack.interface_key(), mode_stack_c::no_interface_key);
}

TEST_F(ModeStack, AVlanModeWithoutABatchIsLeftWithAWarning)
{
    prepare({"configure", "vlan 5"});
    g_cli_config_batch_exec_bypass = 0;
    EXPECT_EQ(run("exit"), CLI_OK);
    EXPECT_EQ(output, "Cannot run commands in the mode at this moment. Please try again.\n");
    EXPECT_EQ(mode(), mode_path::configure);
}

TEST_F(ModeStack, AHandlerChoosesAmongTheTargetModes)
{
    const std::pair<const char*, const char*> choices[] = {
        {"/a/bc", "/a/bc"}, {"/a/b", "/a/b"}, {"/a", "/exec"}, {"bc", "/exec"}};
    for (const auto& [choice, mode] : choices) {
        std::string forced = choice;
        g_forced_chmode = forced.data();
        EXPECT_STREQ(backend_selected_mode_name("/a/bc /a/b"), mode);
    }
    g_forced_chmode = nullptr;
}

TEST_F(ModeStack, AVirtualSectionCollectsItsLinesForOneCommand)
{
    configuration("job <name>", R"(string <name> "Name"; chmode "/exec/scheduler")");
    command("<lines>", R"(remainder <lines> "Lines")", "/exec/scheduler");
    prepare({"configure", "job nightly", "show vlan | grep 5", "conf", "vlan 5", "exit"});
    EXPECT_THAT(dispatcher.get_prompt({.host_name = "sw"}),
                testing::HasSubstr("(config-job-config)"));

    EXPECT_EQ(run("job inner"), CLI_OK);
    EXPECT_EQ(output, "ERROR: This mode is not permitted.\n");
    EXPECT_EQ(stack.pop_to("/exec/scheduler"), 0);
    EXPECT_EQ(stack.virtual_commands(), "show vlan | grep 5 ; configure ; vlan 5 ; exit ; ");
    EXPECT_THAT(components.sent, IsEmpty());

    EXPECT_EQ(run("end"), CLI_OK) << output;
    EXPECT_THAT(components.take(), ElementsAre(testing::StartsWith("demo: show vlan")));
    EXPECT_EQ(stack.get_size(), 1);
    EXPECT_FALSE(stack.is_virtual());
}

TEST_F(ModeStack, ACachedModeVerifiesItsLinesAndRunsThemWhenLeft)
{
    load(R"-(mode-def "/exec/configure/policy" "%s(policy)" cached;)-");
    configuration("policy", R"(chmode "/exec/configure/policy")");
    command("rule <n>", R"(integer <n> "Number" 1 9; proceed-on-yes "Sure?")",
            "/exec/configure/policy");
    components.answer = [](const auto& message, msg_c&) {
        return message.fields.integer_or("<n>") == 2 ? CLI_ERROR : CLI_OK;
    };
    prepare({"configure", "policy"});
    answer_with("y\ny\ny\n");

    for (const char* line : {"!! first", "rule 1", "rule 2", "rule 3"})
        run(line);
    EXPECT_EQ(components.sent.at(0).reason, CLI_REASON_VERIFY);
    EXPECT_THAT(recorder.lines, IsEmpty());
    components.sent.clear();

    EXPECT_EQ(run("hostname a"), CLI_OK);
    EXPECT_EQ(output, "");
    EXPECT_THAT(recorder.lines, ElementsAre("|ex|conf|policy|rule 1 [!! first]",
                                            "|ex|conf|policy|rule 3", "|ex|conf|hostname a"));
}

TEST_F(ModeStack, ACachedLineTellsTheRecorderOfItsClearPassword)
{
    load(R"-(mode-def "/exec/configure/policy" "%s(policy)" cached;)-");
    configuration("policy", R"(chmode "/exec/configure/policy")");
    command("key <key>", R"(password <key> "Key")", "/exec/configure/policy");
    server.encrypt_passwords = false;
    prepare({"configure", "policy", "key hunter"});

    EXPECT_EQ(run("hostname a"), CLI_OK);
    EXPECT_THAT(recorder.lines,
                ElementsAre("|ex|conf|policy|key 0 hunter (clear)", "|ex|conf|hostname a"));
}

class VlanBatch : public ModeStack {
protected:
    VlanBatch()
    {
        sem_init(&lock, 0, 1);
        vlan_mutex = &lock;
        g_cli_config_batch_exec_bypass = 0;
        prepare({"configure", "vlan 5"});
    }

    int lock_value()
    {
        int value = -1;
        sem_getvalue(&lock, &value);
        return value;
    }

    sem_t lock;
};

TEST_F(VlanBatch, RunsItsLinesOnceAndInOrderUnderTheLock)
{
    for (const char* line : {"name a", "name bad", "name c"})
        EXPECT_EQ(run(line), CLI_OK);
    EXPECT_THAT(components.sent, IsEmpty());
    EXPECT_THAT(accounted, IsEmpty());

    components.answer = [&](const auto& message, msg_c&) {
        EXPECT_EQ(lock_value(), message.handler == "name" ? 0 : 1);
        return message.fields.string_or("<name>") == std::string("bad") ? CLI_ERROR : CLI_OK;
    };
    EXPECT_EQ(run("hostname x ; show vlan"), CLI_OK);
    EXPECT_THAT(components.take(),
                ElementsAre("demo: name a", "demo: name bad", "demo: name c", "demo: hostname x"));
    EXPECT_EQ(g_xml_vlan_ret, CLI_ERROR);
    EXPECT_THAT(accounted, ElementsAre("configure terminal ; vlan 5 ; name a (SUCCESS)",
                                       "configure terminal ; vlan 5 ; name bad (FAILURE)",
                                       "configure terminal ; vlan 5 ; name c (SUCCESS)",
                                       "configure terminal ; hostname x (SUCCESS)"));
    EXPECT_THAT(g_next_command, testing::HasSubstr("show vlan"));
}

TEST_F(VlanBatch, FailsWhileAnotherShellKeepsTheLock)
{
    cli_clock_set_speed(1000);
    sem_wait(&lock);
    prepare({"name lost"});
    run("vlan 6");
    EXPECT_EQ(output, "Failed to run the commands. Please try again later.\n");

    sem_post(&lock);
    prepare({"name lost-too"});
    sem_wait(&lock);
    run("exit");
    EXPECT_EQ(g_xml_vlan_ret, CLI_ERROR);
    EXPECT_EQ(mode(), mode_path::configure);

    sem_post(&lock);
    prepare({"vlan 7", "name kept"});
    run("exit");
    EXPECT_THAT(components.take(), ElementsAre("demo: exit", "demo: name kept"));
}

TEST_F(VlanBatch, ASignalEndsTheWaitForAnotherShellAtOnce)
{
    using namespace std::chrono_literals;
    const unique_fd_c holder = cli_open_lock_file(CLI_VLAN_HOLDER);
    ASSERT_TRUE(holder);
    child_process_c holding([&] { return lockf(holder.get(), F_LOCK, 0) == 0 ? pause() : 1; });
    ASSERT_TRUE(cli_wait_until(60s, [&] { return lockf(holder.get(), F_TEST, 0) != 0; }));
    struct sigaction noted {};
    struct sigaction earlier {};
    noted.sa_handler = [](int) {};
    sigaction(SIGALRM, &noted, &earlier);
    // The whole wait would take 6.2 s.
    cli_clock_set_speed(10);
    prepare({"name lost"});
    // Again and again, so that one of them comes while the shell waits, however late it starts to.
    const itimerval often{{0, 50'000}, {0, 50'000}};
    setitimer(ITIMER_REAL, &often, nullptr);
    const auto started = std::chrono::steady_clock::now();
    run("exit");
    const auto took = std::chrono::steady_clock::now() - started;
    const itimerval never{};
    setitimer(ITIMER_REAL, &never, nullptr);
    sigaction(SIGALRM, &earlier, nullptr);
    cli_clock_set_speed(1);
    EXPECT_EQ(output, "Failed to run the commands. Please try again later.\n");
    EXPECT_LT(took, 2s);
    EXPECT_EQ(mode(), mode_path::configure);
}

TEST_F(VlanBatch, IsNotLeftOpenByVerifiedLines)
{
    prepare({"exit"});
    g_cli_verify_mode = 1;
    prepare({"vlan 6", "name a", "end"});
    EXPECT_FALSE(cli_is_vlan_command_batch());
}

} // namespace
