/*
 * Tests the tree of modes and the choice of a mode for an interface. The first tests build bare
 * trees and check paths, included command sets and what a client may change; the next ones use the
 * definitions fixture for commands, notifiees and prompts. The interface tests then ask for a mode
 * by name or by block, with global flags deciding whether the interface manager, the block or the
 * name alone gives the answer. Flags set within a test stay on for its later steps, so the order
 * of those steps matters.
 */
#include "cli_private/modes/interface_queries.h"
#include "platform/aaa/static_role.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/if_mask.h"
#include "platform/interfaces/interface_manager.h"
#include "tests/definitions/fixture.h"

namespace {

TEST(ModeTree, CreatesMissingModesUnlessItIsAClients)
{
    mode_tree_c tree;
    // With 1 as second argument a missing mode is just reported as null. With 0 it is made, along
    // with its missing parents, and gets a placeholder prompt until add_mode() supplies a real
    // one.
    EXPECT_FALSE(tree.get_mode("/exec/configure/a", 1));
    mode_c* mode = tree.get_mode("/exec/configure/a", 0);
    EXPECT_STREQ(mode->get_fullname(), "/exec/configure/a");
    EXPECT_STREQ(mode->get_prompt(), "## Invalid mode ## ");
    EXPECT_TRUE(mode->is_config() && mode->get_parent()->is_config());
    EXPECT_FALSE(tree.find_mode("/exec")->is_config());
    // Missing, doubled and trailing slashes make no difference, so this finds the mode made above
    // and replaces its placeholder prompt. The path "/" is the tree itself.
    EXPECT_EQ(tree.add_mode("exec//configure/a/", "new"), mode);
    EXPECT_EQ(tree.add_mode("/", ""), &tree);

    // From here on the tree is treated as a client's: add_mode() leaves the prompt at "new", and
    // get_mode() prints a message and gives null where it made a mode before.
    cli_set_context_client();
    tree.add_mode("/exec/configure/a", "newer");
    EXPECT_STREQ(mode->get_prompt(), "new");
    EXPECT_EQ(output_of([&] { EXPECT_FALSE(tree.get_mode("/b", 0)); }),
              "***mode /b does not exist\n");
}

// A path is every name up to the first mode without one. A deep path costs its length, not more.
TEST(ModeTree, APathIsTheNamesUpToTheFirstModeWithout)
{
    mode_tree_c tree;
    std::string path;
    // The names /m0 to /m1999 add up to a path of 10890 characters, which both forms of
    // get_fullname() must return whole.
    for (int i = 0; i < 2000; ++i)
        path += text_format("/m%d", i);
    const mode_c* deepest = tree.add_mode(path.c_str(), "");
    ASSERT_TRUE(deepest);
    EXPECT_EQ(deepest->get_fullname(), path);
    fixed_string_c built;
    EXPECT_EQ(deepest->get_fullname(built), path);

    // The unnamed mode has /m0 as its parent, yet its path is empty, and the path of the mode
    // below is "/x" and not "/m0//x". Declared last, the lower mode is destroyed first, while its
    // parent still exists.
    const mode_c unnamed(tree.find_mode("/m0"), "", "");
    const mode_c below(const_cast<mode_c*>(&unnamed), "x", "");
    EXPECT_STREQ(unnamed.get_fullname(), "");
    EXPECT_STREQ(below.get_fullname(), "/x");
}

TEST(ModeTree, CommandSetsAreIncludedOnceAndNotEndlessly)
{
    mode_tree_c tree;
    mode_c* a = tree.add_mode("/a", "");
    mode_c* b = tree.add_mode("/b", "");
    mode_c* mode = tree.add_mode("/m", "");
    // The two sets include each other, so following them without a check would never end. Adding a
    // to the mode brings in a and then b, once each.
    tree.add_mode_extra(a, b);
    tree.add_mode_extra(b, a);
    EXPECT_EQ(tree.add_mode_extra(mode, a), 1);
    EXPECT_THAT(std::vector(mode->get_extra_modes().begin(), mode->get_extra_modes().end()),
                ElementsAre(a, b));

    std::vector<mode_c*> chain;
    for (int i = 0; i < 40; ++i)
        chain.push_back(tree.add_mode(text_format("/set%d", i).c_str(), ""));
    // A set is still without sets of its own when it is added to the one before it, so these calls
    // stay shallow. The call after the loop is the one that meets the whole chain of 40 and is
    // refused with 0.
    for (size_t i = 1; i < chain.size(); ++i)
        tree.add_mode_extra(chain[i - 1], chain[i]);
    EXPECT_EQ(tree.add_mode_extra(mode, chain[0]), 0);
    EXPECT_TRUE(history_has("Exceeded max recursion level"));
}

using Modes = definitions_test_c;

TEST_F(Modes, TakeCompiledCommandsOnlyFromSharedMemory)
{
    // A tree on the stack is refused, since other programs that attach to the modes could not
    // reach its nodes. The second tree has the same syntax but is allocated through modes, and is
    // accepted.
    parse_tree_c own;
    own.parse_syntax("go");
    EXPECT_EQ(modes.add_command("/exec", own), 0);

    const std::unique_ptr<parse_tree_c> shared(new (&modes, cli_mem_type_t::parse_node)
                                                   parse_tree_c);
    shared->parse_syntax("go");
    EXPECT_EQ(modes.add_command("/exec", *shared), 1);
    EXPECT_EQ(graph_of("/exec"), "go $");
}

TEST_F(Modes, OfferTheCommandsOfTheirSets)
{
    define("shutdown", "", "/exec/configure/if-common");
    define("address", "", "/exec/configure/if-routing");
    const char* switched = "/exec/configure/if-ethernet-switch";
    // The command belongs to if-common, but cmd_in_mode() also accepts it for a mode that includes
    // that set. The switched mode leaves out if-routing, which is why "address" is missing there
    // and present in the modes below.
    EXPECT_TRUE(modes.find_mode(switched)->cmd_in_mode(match("shutdown", switched)));
    EXPECT_FALSE(match("address", switched));
    EXPECT_TRUE(match("address", "/exec/configure/if-ethernet"));
    EXPECT_TRUE(match("address", mode_path::interface_autochange));
    EXPECT_TRUE(match("address", mode_path::all_interfaces));
}

TEST_F(Modes, KeepEachNotifieeOnce)
{
    mode_c& mode = *modes.find_mode(configure);
    // The second "a" is dropped, so a single removal is enough to leave just "b".
    for (const char* component : {"a", "b", "a"})
        mode.add_change_notifiee(component);
    mode.del_change_notifiee("a");
    ASSERT_EQ(mode.get_change_notifiees().count(), 1U);
    EXPECT_STREQ(mode.get_change_notifiees()[0], "b");
}

TEST_F(Modes, PromptsShowTheStateOfTheSession)
{
    string_c out;
    // The defaults let each step name only what it changes. The global state is read anew on every
    // call, so the same prompt() gives different texts further down.
    const auto prompt = [&](const char* format = nullptr, const char* context = nullptr,
                            const char* prefix = nullptr) -> std::string {
        return modes.get_prompt(out, "/exec/configure/if-vlan", format, context, "sw", prefix);
    };
    EXPECT_FALSE(modes.get_prompt(out, "/missing", nullptr, nullptr, "sw", nullptr));
    // An empty host name is replaced by "switch".
    EXPECT_STREQ(modes.get_prompt(out, "/exec", nullptr, nullptr, "", nullptr), "switch");
    EXPECT_STREQ(modes.get_prompt(out, "/pop", "\\M", nullptr, "", nullptr), "\\$ ");
    EXPECT_EQ(prompt(), "sw(config-if)");
    // The mode's part goes where \M stands. An unknown \h and a pair of backslashes stay as they
    // are, so the M after the pair is plain text, and so does the lone backslash at the end.
    EXPECT_EQ(prompt("\\h\\\\M\\M!\\"), "\\h\\\\M(config-if)!\\");
    // The context follows the host name after a "%", and the prefix loses its brackets and moves
    // inside those of the mode. An empty prefix adds nothing, not even a hyphen.
    EXPECT_EQ(prompt(nullptr, "red", "(job)"), "sw%red(job-config-if)");
    EXPECT_EQ(prompt(nullptr, nullptr, ""), "sw(config-if)");

    // The flags and roles are switched on one after the other and never off, so each new text also
    // shows that the later state wins over those before it.
    g_maintenance_profile_mode = 1;
    EXPECT_EQ(prompt(), "sw(config-mm-profile-if)");
    g_config_profile_mode = 1;
    EXPECT_EQ(prompt(), "sw(config-profile-if)");
    cli_user_static_role_add(static_role::port_profile);
    EXPECT_EQ(prompt(), "sw(config-port-prof)");
    cli_user_static_role_add(static_role::config_session);
    EXPECT_EQ(prompt(), "sw(config-s-if)");
    // The text has 88 characters, 7 and 81, which is too much for a prompt; "toolong" takes its
    // place.
    cli_set_remote_prompt(("(config" + std::string(81, 'x')).c_str());
    EXPECT_EQ(prompt(), "swtoolong");

    // The array must be writable and outlive the scoped value, which points g_send_to_yelt at it.
    char peer[] = "peer";
    const scoped_value_c managing(g_send_to_yelt, peer);
    g_cli_sup_state = SUP_STATE_STANDBY;
    g_maintenance_mode = g_xmlin_mode = 1;
    setenv("CURR_PRIV_LEVEL", "15", 1);
    setenv("PRIV_ENABLE_MODE", "", 1);
    // Replaces the overlong text, which would otherwise still hide the states set above. These
    // appear together, each with its own part of the prompt.
    EXPECT_EQ(cli_set_remote_prompt("()"), 2);
    EXPECT_EQ(prompt(), "sw(standby)-enable(maint-mode)>peer(xmlin)");
}

class InterfaceModes : public definitions_test_c {
protected:
    // Without "/exec/configure/".
    std::string mode_for(const char* name, const iib_rec_c* block = nullptr)
    {
        // Null is a proper answer and becomes "none". A path must name a mode that exists in the
        // tree, so a misspelt name fails here whatever the caller expects.
        const char* path = modes.get_interface_mode_name(block, name, 0);
        EXPECT_TRUE(!path || modes.find_mode(path)) << path;
        return path ? std::strrchr(path, '/') + 1 : "none";
    }
};

TEST_F(InterfaceModes, ASessionAsksTheInterfaceManager)
{
    im_set_if_layermode(if_index_from_name("ethernet1/2"), im_layer_switched);
    im_set_if_p2p_mode(if_index_from_name("ethernet1/3"), true);
    pcm_set_pc_for_port(if_index_from_name("ethernet1/4"), if_index_from_name("port-channel1"));

    // A name with a range, "Ethernet1/1-4", gets the mode for all ethernet interfaces, and its
    // capital letter does no harm. The switched ethernet1/2 stands last because the check after
    // the loop reads the result of the latest query.
    const std::pair<const char*, const char*> cases[] = {
        {"ethernet1/1", "if-ethernet"},
        {"ethernet1/3", "if-ethernet-p2p"},
        {"ethernet1/4", "if-ethernet-m"},
        {"ethernet1/1.5", "if-ethernet-sub"},
        {"port-channel1", "if-eth-port-channel"},
        {"loopback0", "if-loopback"},
        {"vlan10", "if-vlan"},
        {"mgmt0", "if-mgmt-ether"},
        {"Ethernet1/1-4", "if-ethernet-all"},
        {"ethernet1/2", "if-ethernet-switch"},
    };
    for (const auto& [name, mode] : cases)
        EXPECT_EQ(mode_for(name), mode) << name;
    EXPECT_EQ(g_last_layermode_result, int{im_layer_switched});

    // The switched layer given with the command now decides for ethernet1/1, which had the routed
    // mode above. A loopback has no switched mode, so it gets none.
    g_cmd_switchport = iib_layer::switched;
    EXPECT_EQ(mode_for("ethernet1/1"), "if-ethernet-switch");
    EXPECT_EQ(mode_for("loopback0"), "none");
    EXPECT_EQ(output_of([this] { mode_for(""); }), "no interface name to switch to\n");
}

TEST_F(InterfaceModes, AnUnansweredQuestionGivesTheDefault)
{
    // The 7 is a default that the queries hand back when the interface manager has no answer. The
    // quiet flag silences the message and leaves the result alone.
    const auto ask = [](const char* name, int quiet) {
        EXPECT_EQ(cli_get_layermode(name, if_mask::ethernet, 7, quiet), 7);
        EXPECT_EQ(cli_interface_is_cast_p2p(name, if_mask::ethernet, 7, quiet), 7);
    };
    EXPECT_EQ(output_of([&] { ask("ethernet9/1", 1); }), "");
    EXPECT_THAT(output_of([&] { ask("ethernet9/1", 0); }),
                testing::MatchesRegex("im_get_ifindex_layermode failure [^\n]*\n"
                                      "im_get_ifindex_p2p_mode failure [^\n]*\n"));
    // A name without an index is another matter: the result is 0 instead of the default, and the
    // message appears although quiet is set.
    EXPECT_EQ(output_of([] { EXPECT_EQ(cli_get_layermode("?", if_mask::ethernet, 7, 1), 0); }),
              "cannot get ifindex for ?\n");
}

TEST_F(InterfaceModes, TheServerJudgesByItsBlock)
{
    g_cli_context_server = true;
    iib_rec_c block(0, "ethernet1/1");
    block.layer_mode = iib_layer::switched;
    EXPECT_EQ(mode_for(nullptr, &block), "if-ethernet-switch");
    // This type gets no switched mode until g_cmd_eth is set, although the layer of the block
    // stays the same throughout.
    block.if_type_mask = if_mask::gigabitethernet;
    EXPECT_EQ(mode_for(nullptr, &block), "none");
    g_cmd_eth = 1;
    EXPECT_EQ(mode_for(nullptr, &block), "if-ethernet-switch");
    // Without a block the server has nothing to judge by, so it falls back on the mode that covers
    // all ethernet interfaces.
    EXPECT_EQ(mode_for("ethernet1/1"), "if-ethernet-all");
}

TEST_F(InterfaceModes, WhileVerifyingOnlyTheNameCounts)
{
    g_cli_verify_mode = 1;
    // Case is ignored, and a longer type name wins over a shorter one that it starts with:
    // "fc-tunnel1" is not taken for "fc".
    EXPECT_EQ(mode_for("PORT-CHANNEL1"), "if-port-channel-verify");
    EXPECT_EQ(mode_for("fc-tunnel1"), "if-fc-tunnel");
    EXPECT_EQ(mode_for("fc1/1"), "if-fc");
    EXPECT_EQ(mode_for("tunnel-te1"), "if-tunnel-te-range");
    EXPECT_EQ(output_of([this] { mode_for("wire1"); }),
              "don't know interface 'wire1', can't change mode\n");

    // The type is picked out of the command line itself; an unknown one gives null.
    EXPECT_STREQ(modes.get_port_profile_mode("port-profile type interface-vlan blue"),
                 "/exec/configure/wpx-svi");
    EXPECT_FALSE(modes.get_port_profile_mode("port-profile type wire blue"));
}

} // namespace
