/*
 * Checks how output reaches the user: through the pager and the filters of a line, in replies that
 * a component sends over a message queue, and as help texts and completions. Most tests set the
 * filter list of the session's pager, let the code under test start the programs, and compare the
 * captured standard output. Where programs were started, some tests also ask waitpid whether a
 * child was left behind.
 */
#include "cli_tirel/session/session.h"
#include "cli_tparser/builtins/builtins.h"
#include "cli_tparser/help/help.h"
#include "cli_tparser/help/program_completions.h"
#include "cli_tparser/output/xml_output.h"
#include "cli_tparser/session/peer.h"
#include "platform/runtime/component.h"
#include "platform/runtime/msg_que.h"
#include "platform/values/help_label.h"
#include "tests/client/client_test.h"

#include <sys/wait.h>

using testing::ElementsAre;
using testing::EndsWith;

using output = client_test_c;

TEST_F(output, a_built_in_gets_the_pager_or_its_stand_in)
{
    // Takes the list by value, so each call starts from the filters it names, and returns what the
    // translation made of them.
    const auto stages = [](string_array_c list, int length) {
        clic_xlate_filter_commands(list, length, 80);
        return texts_of(list);
    };
    EXPECT_THAT(stages({}, 24), ElementsAre("more"));
    EXPECT_THAT(stages({}, 0), ElementsAre("chai"));
    // Both "no-more" entries are taken out wherever they stand, and "chai" ends the list in place
    // of the pager.
    EXPECT_THAT(stages(list_of({"no-more", "sort", "no-more"}), 24), ElementsAre("sort", "chai"));
    // A browser needs the terminal for itself.
    EXPECT_THAT(stages(list_of({"secureless"}), 24), ElementsAre("secureless"));
    g_cli_paginate_mode = 0;
    EXPECT_THAT(stages({}, 24), ElementsAre("chai"));
}

// The inner filter writes into the outer one, so "b" comes out as "outer:inner:b". The first post
// hook brings the outer filter back for "c", and the second one the plain output for "d".
TEST_F(output, hooks_nest_and_give_the_standard_output_back)
{
    const std::string printed = output_of([&] {
        session.pager.commands() = list_of({"sed s/^/outer:/"});
        ASSERT_EQ(clic_pre_command_hook(nullptr, &session), CLI_OK);
        std::printf("a\n");
        session.pager.commands() = list_of({"sed s/^/inner:/"});
        ASSERT_EQ(clic_pre_command_hook(nullptr, &session), CLI_OK);
        std::printf("b\n");
        clic_post_command_hook(nullptr, &session);
        std::printf("c\n");
        clic_post_command_hook(nullptr, &session);
        std::printf("d\n");
    });
    EXPECT_EQ(printed, "outer:a\nouter:inner:b\nouter:c\nd\n");
    // With no child left, waitpid gives -1, so the hooks have waited for both filters.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(clic_pre_command_hook(nullptr, nullptr), CLI_ERROR);
}

TEST_F(output, the_session_filter_starts_only_what_is_needed)
{
    session.pager.init(&session);
    // "no-more" alone needs no program, so nothing is started and no process id is kept.
    session.pager.commands() = list_of({"no-more"});
    EXPECT_EQ(session.pager.m_exec_cmd_list(), 0);
    EXPECT_EQ(session.pager.m_cmd_list_last_pid(), 0);

    session.pager.commands() = list_of({"count"});
    EXPECT_EQ(output_of([&] { session.invoke_with_filter("seq 7"); }), "7\n");

    // The second flip must make a new fifo, whose name ends in "-2", and remove the one before it.
    session.pager.fifo_flip();
    const std::string first = session.pager.fifo_name();
    session.pager.fifo_flip();
    EXPECT_THAT(session.pager.fifo_name(), EndsWith("-2"));
    EXPECT_TRUE(root.exists(session.pager.fifo_name()));
    EXPECT_FALSE(root.exists(first));
}

TEST_F(output, a_reply_is_paged_only_when_it_prints)
{
    using namespace std::chrono_literals;
    // A pager that notes each start, and copies.
    root.write("/tmp/programs/more", "#!/bin/sh\necho started >>\"$0.log\"\nexec cat\n", 0755);
    // Makes the script above the "more" that the session finds, so every start of the pager leaves
    // a line in the log.
    session.init_base((cli_host_path("/tmp/programs") + '/').c_str());
    session.pager.init(&session);
    const child_process_c component([] {
        cli_init("probe", "", CLI_INIT_SERVER);
        cli_register_cmd(
            "quiet", [](_cli_data_t*, void*) -> int { return CLI_OK; }, nullptr);
        // The pager has to start once for both lines, although a flush comes between them.
        cli_register_cmd(
            "loud",
            [](_cli_data_t* data, void*) -> int {
                cli_cmd_printf(data, "one\n");
                cli_flush(data);
                cli_cmd_printf(data, "two\n");
                return CLI_OK;
            },
            nullptr);
        cli_main_loop();
        return 0;
    });
    // The component starts up in its own process, so a request sent before its address is bound
    // would find nobody there.
    ASSERT_TRUE(cli_wait_until(60s, [] { return zeq_sap_is_bound(ZEQ_SAP_CLI_SERVER); }));
    // Sends the request first and captures only the receiving, where the pager is started and the
    // reply is printed.
    const auto call = [&](const char* handler, std::initializer_list<const char*> filters) {
        session.pager.commands() = list_of(filters);
        msg_que_c queue;
        msg_c msg;
        EXPECT_EQ(queue.send(ZEQ_SAP_CLI_SERVER, handler, CLI_REASON_EXECUTE, msg, true), CLI_OK);
        return output_of([&] { EXPECT_EQ(session.pager.receive(queue, msg, handler), CLI_OK); });
    };
    const auto starts = [&] {
        return std::ranges::count(root.read("/tmp/programs/more.log"), '\n');
    };

    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(call("quiet", {}), "");
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(call("loud", {}), "one\ntwo\n");
    EXPECT_EQ(starts(), 1);
    // A filter may print of no input, so one that the line names always runs.
    EXPECT_EQ(call("quiet", {"wc -l"}), "0\n");
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(call("loud", {"no-more"}), "one\ntwo\n");
    EXPECT_EQ(starts(), 2);
    // The filters belong to one command: receiving its reply uses the list up, so the next command
    // starts without them.
    EXPECT_TRUE(session.pager.commands().count() == 0);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0); // only the component is left
}

TEST_F(output, a_relayed_command_takes_its_filter_to_the_receiver)
{
    msg_c request, reply;
    tlv_ptrs_c args;
    _cli_data_t data{args, reply, getuid(), getpid()};
    // Without a filter among the arguments the request stays empty.
    EXPECT_EQ(relay_filter_c(&data).setup(request), 0);
    EXPECT_EQ(request.count(), 0U);

    // `data` was built before this line, so it has to refer to `args` for the filter to be seen.
    args.set(field::filter_name, "grep a");
    relay_filter_c(&data).setup(request);
    EXPECT_STREQ(request.string_or(field::filter_name), "grep a");
}

TEST_F(output, help_is_wrapped_in_two_columns)
{
    // The help starts after ten characters, which leaves 20 of the 30. "Largest frame that" takes
    // 18, and " the" would make it 22, so it moves to the next line.
    session.terminal = {.name = "", .length = 0, .width = 30};
    help_label_ptrs_c labels;
    labels.add("Largest frame that the port takes", "mtu", true, true, "1500");
    labels.add("", " <CR>", false, true);
    // This label does not show up in the expected output.
    labels.add("Not yet", "...nil", false, true);
    // An empty mode name counts as a mode that was found and brings the heading with "(exec)"; the
    // reset further down takes the heading away.
    labels.found_mode = "";
    EXPECT_EQ(output_of([&] { clic_print_token_help(labels); }),
              "*** No matching command found in current mode, matching in (exec) mode ***\n"
              "  <CR>    \n"
              "  mtu     Largest frame that\n"
              "          the port takes\n"
              "          *Default value is\n"
              "          1500\n");

    // Five columns leave no room for help, so the names are printed alone and a warning follows.
    session.terminal.width = 5;
    labels.found_mode.reset();
    EXPECT_EQ(output_of([&] { clic_print_token_help(labels); }),
              "  <CR>   \n  mtu    \nWarning, terminal width(5) not big enough to display help\n");
}

TEST_F(output, the_help_pause_obeys_its_keys)
{
    // Four lines show three of help before the first pause. The newline then lets one more
    // through, the blank three more, and "q" ends it, which makes seven. `printed` starts at 1
    // because the first line stands before the first call.
    session.terminal.length = 4;
    give_input("\n q");
    int lines = 0, printed = 1;
    output_of([&] {
        while (!clic_pause_help(lines))
            ++printed;
    });
    EXPECT_EQ(printed, 3 + 1 + 3);
}

TEST_F(output, a_peers_help_lines_become_candidates)
{
    help_label_ptrs_c labels;
    EXPECT_EQ(get_remote_help("sh", "peer", &labels), -1);
    // Stands in for the peer. The digit in front tells whether a name can be completed, the tab
    // parts name and help, and a line without a tab is dropped, so three lines give two labels.
    cli_send_yelt_help_fn = [](const char*, const char*, string_array_c* lines) {
        *lines = list_of({"1show\tShow things", "no tab", "0WORD\t"});
        return 0;
    };
    ASSERT_EQ(get_remote_help("sh", "peer", &labels), 0);
    ASSERT_EQ(labels.count(), 2u);
    EXPECT_EQ(labels[0]->name + '/' + labels[0]->help, "show/Show things");
    EXPECT_TRUE(labels[0]->completable);
    EXPECT_FALSE(labels[1]->completable);
}

TEST_F(output, a_completer_list_begins_with_what_its_matches_share)
{
    rl_array_c list;
    for (const char* text : {"vlan-map", " <CR>", "vlan", "vl"})
        list.add(text);
    // The last word, "vla", is the one to complete. "vlan" and "vlan-map" match it and share
    // "vlan", which goes in front; the whole list follows in sorted order, with the entries that
    // do not match.
    list.make_readline_lcd("show vla");
    EXPECT_THAT(texts_of(list), ElementsAre("vlan", " <CR>", "vl", "vlan", "vlan-map"));
}
