/*
 * Follows definition files from raw text to the loaded command graphs. The first tests cut text
 * into statements with their file and line; the Reader tests then run statements through a loaded
 * server and look at the graphs, the reported errors and the list of loaded files. Later ones
 * cover whole directories, the definitions that ship with the program, and alias files. Several
 * rely on a file being known by its name, so that a second load is skipped and an unload finds its
 * commands.
 */
#include "cli_private/definitions/alias_file.h"
#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/loader.h"
#include "cli_private/definitions/statements.h"
#include "platform/system/files.h"
#include "tests/definitions/fixture.h"

#include <unistd.h>

namespace {

std::vector<std::string> statements_of(std::string_view text)
{
    std::vector<std::string> statements;
    for_each_statement(text, "f", [&](statement_t& statement) {
        // The file name is copied into a string because %s needs a terminator, which a view
        // doesn't promise; the copy lives until the call is over.
        statements.push_back(text_format("%s:%d %s", std::string(statement.file).c_str(),
                                         statement.line, statement.text.c_str()));
    });
    return statements;
}

TEST(Statements, EndAtSemicolonsAndUnindentedLines)
{
    // Double quotes protect a semicolon and single quotes don't, so 'c;d' falls into two
    // statements. An unindented line ends what came before, as "e" does with "d'". Indented lines
    // continue it, past blank lines and remarks, so "e" and "  f" join and keep the line of "e".
    // The second semicolon after "f" makes no empty statement.
    EXPECT_THAT(statements_of("// comment\n"
                              "a \"x;y\"; b 'c;d'\r\n"
                              "e\n"
                              "  / skipped\n"
                              "\n"
                              "  # a remark\n"
                              "  f;;\n"
                              "  g; h;"),
                ElementsAre("f:2 a \"x;y\"", "f:2 b 'c", "f:2 d'", "f:3 e  f", "f:8 g", "f:8 h"));
}

TEST(Statements, FollowLineMarkers)
{
    EXPECT_THAT(statements_of("# 40 \"src.cli\" 2\na;\n  b;\n# 7\nc\n  # 9 \"other\"\n  d\ne"),
                ElementsAre("src.cli:40 a", "src.cli:40 b", "src.cli:40 c  d", "other:9 e"));
    // A longer file name is cut to source_name_size - 1 characters.
    EXPECT_THAT(statements_of("# 1 \"" + std::string(900, 'n') + "\"\na"),
                ElementsAre(std::string(source_name_size - 1, 'n') + ":1 a"));
}

using Reader = definitions_test_c;

TEST_F(Reader, ReportsABadStatementWhereItStandsAndReadsOn)
{
    EXPECT_FALSE(try_load("command \"a\";\n"
                          "    mode \"/exec\"; syntax a; keyword a \"H\";\n"
                          "    timeout soon;\n"
                          "end;\n"
                          "jjj;\n" +
                              definition("after"),
                          "bad.cli"));
    // The caret stands below the first letter of "soon": one column for the quote and eight for
    // "timeout " put it in the tenth. Reading goes on after both errors, so "a" and "after" are
    // there, but the file is not noted as loaded.
    EXPECT_EQ(errors, "/orva/etc/cli/bad.cli:3: Invalid command \n'timeout soon'\n         ^\n\n"
                      "/orva/etc/cli/bad.cli:5: Invalid command \n'jjj'\n\n");
    EXPECT_EQ(graph_of("/exec"), "a $,after $");
    EXPECT_FALSE(g_cli_loaded_files.has_string("bad.cli"));
    EXPECT_TRUE(history_has("Failed to run directive jjj"));
}

TEST_F(Reader, ARefusedOrUnfinishedCommandLeavesNothingToTheNext)
{
    // Sets an attribute and a script handler, which would show up in the next command if they were
    // not cleared together with the refused one.
    const std::string start = R"(command "bad"; attribute dont-store; handler script s; )";
    const std::pair<std::string, const char*> cases[] = {
        {start + R"(syntax bad; keyword bad "H"; end;)", "You must specify a mode for the command"},
        {start + R"(mode "/output"; syntax bad; end;)", "Not defined 'bad'"},
        {start + R"(mode "/output"; syntax bad; keyword bad "H";)", "Missing end in last command"},
    };
    for (const auto& [text, message] : cases) {
        // Removes the "good" of the round before, so that match() can only find the one loaded in
        // this round.
        root_of("/exec").reset();
        EXPECT_FALSE(try_load(text + definition("good")));
        EXPECT_THAT(errors, HasSubstr(message));
        const auto* good = match("good");
        ASSERT_TRUE(good) << text;
        EXPECT_EQ(good->command_name, "good");
        EXPECT_EQ(good->attributes, attribute_set_t{});
        EXPECT_EQ(good->handler_kind, handler_kind_t::component);
        EXPECT_EQ(graph_of("/output"), "");
    }

    // Here the text ends inside the command, and no following command reveals that its end is
    // missing.
    EXPECT_FALSE(try_load(start));
    EXPECT_THAT(errors, HasSubstr("Missing end in last command"));
}

TEST_F(Reader, LoadsAFileOnceAndUnloadsOnlyItsCommands)
{
    const std::string first =
        definition("show one [__readonly__ x]") + definition("set a | no set", R"(mode "/global")");
    load(first, "first.cli");
    load(definition("show two"), "second.cli");
    // An unchanged amount of used memory shows that the second load did no work at all, where an
    // equal graph might also come from merging the same commands again.
    const size_t used = cli_get_used_memory();
    load(first, "first.cli");
    EXPECT_EQ(cli_get_used_memory(), used);
    EXPECT_EQ(graph_of("/exec"), "show (one $,two $),set a $,no set $");

    // With this flag at 0, load() takes the commands of a file out again. The file counts and not
    // the text: never-loaded.cli holds the same "show two" as second.cli, yet that command stays.
    g_merge_in = 0;
    load(first, "first.cli");
    load(definition("show two"), "never-loaded.cli");
    EXPECT_TRUE(history_has("Could not find file to rem"));
    EXPECT_EQ(graph_of("/exec"), "show two $");
    EXPECT_EQ(graph_of("/global"), "");

    // Unloading also forgets the file name, or this load would be skipped as a repeat.
    g_merge_in = 1;
    load(first, "first.cli");
    EXPECT_TRUE(match("show one"));
}

TEST_F(Reader, RepeatsACommandInEachOfItsModes)
{
    // Further modes may come from the same mode statement or from one that follows the syntax; the
    // command is replayed for both kinds.
    const std::string text = R"(trap "t"; mode "/exec/configure/vlan" "/exec/configure/line";
        syntax "go <n>"; keyword go "H"; integer <n> "H" 1 9; mode "/global"; end;)";
    load(text);
    for (const char* mode : {"/exec/configure/vlan", "/exec/configure/line", "/global"}) {
        const auto* command = match("go 5", mode);
        ASSERT_TRUE(command) << mode;
        // Each mode has a command of its own that points back to it, not one command shared by
        // three graphs.
        EXPECT_EQ(command->mode, modes.find_mode(mode));
        EXPECT_EQ(command->handler_function, "cmd_snmp_trap");
        EXPECT_EQ(command->file_index, 2);
    }

    // A replay that fails, here for lack of a definition, fails its command.
    parse_tree_c graph;
    cmd_data_c command;
    command.further_modes = {"/global"};
    command.statements = {"syntax undefined", "end"};
    EXPECT_FALSE(replay_command_for_modes(modes, graph, command));
}

TEST_F(Reader, KeepsOnlyConfigurationRepeatsAndNoHelpOnRequest)
{
    g_merge_only_cfgmode_cmds = 1;
    // The command is defined in configure and asks for two repeats. The one in exec is dropped,
    // and the one in vlan is made without help texts.
    define("go", R"(mode "/exec" "/exec/configure/vlan")", configure);
    EXPECT_EQ(graph_of("/exec"), "");
    EXPECT_TRUE(root_of("/exec/configure/vlan").next[0]->data->help.empty());
}

void ignore_error(const char*, ...) {}

TEST_F(Reader, TooManyErrorsEndAnyProcessButTheServer)
{
    std::string text;
    for (int i = 0; i < 21; ++i)
        text += "jjj;";
    root.write("/many.cli", text);
    // Reading may end the process, so it happens in a child. The server flag is set there too and
    // doesn't reach the test's own process.
    const auto read = [this](bool as_server) {
        return child_process_c([=, this] {
                   g_cli_context_server = as_server;
                   return cli_read_commands_file(modes, cli_host_path("/many.cli").c_str(),
                                                 ignore_error);
               })
            .wait();
    };
    // Any other process is ended with 255, while the server reads to the end and returns 1 for the
    // failed file.
    EXPECT_EQ(read(false), 255);
    EXPECT_EQ(read(true), 1);
}

TEST(ReaderMemory, AFullSegmentFailsTheFileAndLeavesOnlyWholeCommands)
{
    // Different sizes make memory run out at different places of a definition.
    for (size_t padding = 0; padding < 3000; padding += 97) {
        // Every round starts with a fresh segment of 256 KiB. The padding goes from 0 to 2910 in
        // steps of 97, which makes 31 rounds; the 1 added below keeps the first request from being
        // empty.
        definitions_fixture_c fixture(256 * 1024);
        ASSERT_TRUE(fixture.server.malloc(padding + 1, cli_mem_type_t::other));
        std::string text;
        // Each definition needs graph nodes, help, a list of numbers and two forms, so there are
        // many allocations at which memory can run out.
        for (int i = 0; i < 150; ++i)
            text += fixture.definition(text_format("go%d <n> | no go%d", i, i),
                                       R"(integer <n> "H"; handler sap-list 5 6)");
        ASSERT_FALSE(fixture.try_load(text));
        ASSERT_THAT(fixture.errors, HasSubstr("Out of Memory"));

        pnode_ptrs_c leaves;
        fixture.modes.find_mode("/exec")->get_parse_tree()->get_all_nodes(leaves);
        ASSERT_FALSE(leaves.empty());
        for (const pnode_c* leaf : leaves) {
            ASSERT_TRUE(leaf->data && !leaf->name.empty());
            const auto* command = leaf->command();
            // A node without followers must carry a command, and one with followers must not.
            // Either mismatch would mean that part of a definition was left behind.
            ASSERT_EQ(leaf->next.empty(), command != nullptr);
            ASSERT_TRUE(!command || (command->sap_list && !command->command_name.empty()));
        }
    }
}

TEST_F(Reader, TheLoaderReadsModesFirstThenFilesInOrder)
{
    // Written in the wrong order on purpose, as the files must be read by name. The file ending in
    // .orig, and the one inside a directory called d.cli, must not be read.
    root.write("/orva/etc/cli/b.cli", definition("b"));
    root.write("/orva/etc/cli/a.cli", definition("a"));
    root.write("/orva/etc/cli/c.cli.orig", definition("c"));
    root.write("/orva/etc/cli/d.cli/e.cli", definition("e"));
    root.write("/orva/etc/cli/features/f.cli", definition("f"));
    // Its mode comes from the modes.cfg beside it, so that file has to be read before the
    // commands. The last statement is a deliberate error.
    root.write("/more/g.cli", definition("g", "", "/own") + "\nkey x;");
    root.write("/more/modes.cfg", R"(mode-def "/own" "%s>" inherit "/global")");

    const std::vector more{cli_host_path("/more"), cli_host_path("/missing")};
    testing::internal::CaptureStderr();
    // The two failures are the bad statement and the missing directory; neither stops the rest
    // from loading.
    EXPECT_EQ(clis_load_command_files(server, more), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "/more/g.cli:8: Failed to run directive key x\nCouldn't open directory /missing\n");
    EXPECT_EQ(graph_of("/exec"), "a $,b $");
    // The upper 16 bits of the index differ from file to file.
    EXPECT_NE(match("a")->command_index >> 16, match("b")->command_index >> 16);
    EXPECT_STREQ(modes.find_mode("/own")->get_prompt(), "%s>");

    // A second run must not include the global set in /own again. The features directory is left
    // alone until it is asked for, which is why "f" appears only after the next call.
    clis_load_command_files(server, more);
    EXPECT_EQ(modes.find_mode("/own")->get_extra_modes().count(), 1U);
    EXPECT_EQ(clis_load_feature_set_cli(server), 0);
    EXPECT_EQ(graph_of("/exec"), "a $,b $,f $");
}

TEST_F(Reader, AFurtherFileOfANameThatIsTakenIsNotReadAndSaysSo)
{
    root.write("/orva/etc/cli/a.cli", definition("a"));
    root.write("/more/a.cli", definition("other"));
    root.write("/more/b.cli", definition("b"));
    testing::internal::CaptureStderr();
    // Files are told apart by name without directory, so the first a.cli wins. The skipped one is
    // reported but not counted as a failure, and b.cli beside it is still read.
    EXPECT_EQ(clis_load_command_files(server, {cli_host_path("/more")}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "/more/a.cli: not read, as /orva/etc/cli/a.cli has the same name\n");
    EXPECT_EQ(graph_of("/exec"), "a $,b $");
}

TEST(ShippedDefinitions, LoadWithoutAWarning)
{
    const temp_root_c root;
    // Writing the empty file also creates the directory, which would otherwise be reported as
    // missing and spoil the check for silence.
    root.write("/orva/etc/cli/modes.cfg", "");
    clis_c server;
    mode_tree_c& modes = server.mode_tree;
    testing::internal::CaptureStderr();
    EXPECT_EQ(clis_load_command_files(server, {test_data_path("../definitions")}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // A misspelt mode would have been made as a placeholder.
    mode_ptrs_c all;
    get_all_sub(&modes, all);
    // A mode without commands may keep its placeholder prompt; one that holds commands may not.
    for (mode_c* mode : all)
        EXPECT_TRUE(mode->get_parse_tree()->root.next.empty() ||
                    !std::strstr(mode->get_prompt(), "Invalid mode"))
            << mode->get_fullname();
}

TEST_F(Reader, ATreeLoadsTheDirectoryBelowTheWorkingOne)
{
    ASSERT_EQ(chdir(cli_root().c_str()), 0);
    // A name left in this list would keep a.cli from being read.
    g_cli_loaded_files.clear();
    const auto load_directory = [this] {
        return output_of([this] { modes.load_command_files(); });
    };
    // The directory alone is not enough: without a modes.cfg nothing is read and nothing is said,
    // and once that file exists, even empty, the commands load.
    EXPECT_EQ(load_directory(), "Couldn't open directory definitions\n");
    root.write("/definitions/a.cli", definition("a"));
    EXPECT_EQ(load_directory(), "");
    root.write("/definitions/modes.cfg", "");
    EXPECT_EQ(load_directory(), "Loading definitions/a.cli\n");
    EXPECT_TRUE(match("a"));
}

TEST_F(Reader, AliasFilesFillTheMapsUpToAnIncompleteRecord)
{
    // An indented line continues the one above, so "7 swallowed x" belongs to the comment, and the
    // values of "both" go on past the blank line. Values end at semicolons outside quotes. Words
    // of true or false after the level set the flags, the first one first. The second "wr"
    // replaces level and flags but adds its value to the earlier one.
    root.write("/aliases", " 3 wr copy run start\n"
                           "# a comment\n"
                           "  7 swallowed x\n"
                           "5 false both show clock;\n"
                           "\n"
                           "  \"show a;b\"; show users\n"
                           "9 false true wr exit\n"
                           "15 lonely\n"
                           "\n"
                           "1 unread x\n");
    EXPECT_EQ(process_alias_file(cli_host_path("/aliases").c_str(), &server.alias_maps), 0);
    EXPECT_EQ(src_file_g, "/aliases");
    EXPECT_EQ(src_line_g, 9);

    std::string maps;
    for (const alias_map_c* map : server.alias_maps) {
        maps += text_format("%s %d %d %d", map->name.c_str(), map->privilege, map->first_flag,
                            map->second_flag);
        for (const char* value : map->values)
            maps += text_format(" <%s>", value);
        maps += '\n';
    }
    EXPECT_EQ(maps, "both 5 0 0 <show clock> <show a;b> <show users>\n"
                    "wr 9 0 1 <copy run start> <exit>\n");

    root.write("/aliases", "1 last x");
    // The last line needs no newline. The map is sorted by name, which puts "last" at 1, between
    // "both" and "wr"; given no flags, it has the first one set.
    EXPECT_EQ(process_alias_file(cli_host_path("/aliases").c_str(), &server.alias_maps), 1);
    EXPECT_EQ(server.alias_maps[1]->first_flag, 1);
    EXPECT_EQ(process_alias_file("/no/such/file", &server.alias_maps), 0);
}

} // namespace
