/*
 * Checks how $(name) references in a typed line are replaced and how variables are defined, listed
 * and removed. The parser reports through globals, which parse() folds into one string: the
 * rewritten line, "as typed", or an error number with its offset. Tests that need more read
 * g_cli_var_cmd or g_cli_var_id straight after the parse they concern. Every test starts with ab,
 * a session variable ref whose value is itself a reference, and the host name edge. run() drives
 * the commands through argument blocks built by hand.
 */
#include "cli_private/common/session_seam.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/variables/line_parser.h"
#include "cli_tirel/variables/variables.h"
#include "tests/tirel/support.h"

namespace {

class Variables : public testing::Test {
protected:
    void SetUp() override
    {
        // The table is set up before entries go in, and TearDown gives it up again, so a variable
        // added by one test is not there for the next.
        tirel_var_init_variable_ht();
        tirel_var_add_entry("ab", "xy");
        tirel_session_var_add_entry("ref", "$(ab)");
        qel_set_clic_hostname("edge");
    }
    void TearDown() override { tirel_var_deinit(); }

    // The line to run, or the error and its position.
    static std::string parse(const std::string& line)
    {
        const int result = tirel_var_yyparse_cmd_line(line.c_str());
        if (result < 0)
            return "error " + std::to_string(g_cli_yyerr) + " at " +
                   std::to_string(g_cli_yyerr_pos);
        // Only a result of 1 means that g_cli_var_cmd_line holds a rewritten line; any other
        // result that is not negative leaves the typed line in force.
        return result == 1 ? g_cli_var_cmd_line : "as typed";
    }

    // What a command prints; it must fail exactly when it prints something.
    static std::string run(int (*command)(param_info_cpp_*), test_block_c&& block)
    {
        // Starting at -1, which is neither 0 nor 1, makes the check fail if the command's result
        // never arrives.
        int result = -1;
        const std::string message = output_of([&] { result = command(block.get()); });
        EXPECT_EQ(result, message.empty() ? 0 : 1);
        return message;
    }

    temp_root_c root;
};

TEST_F(Variables, ReferencesAreReplacedOnce)
{
    // Error positions are offsets from zero in the typed line: in "echo $(ab) x=1" the reference
    // fills 5 to 9 and the refused '=' is at 12. $(ref) becomes $(ab) and stays so, because
    // replaced text is not scanned again. A reference inside quotes, or one with a malformed name,
    // is left as typed without an error.
    const std::pair<const char*, const char*> cases[] = {
        {"  echo $(ab) end", "echo xy end"},
        {"copy bootflash:$(SWITCHNAME)-$(ab).cfg", "copy bootflash:edge-xy.cfg"},
        {"echo $(ref) $(ab)", "echo $(ab) xy"},
        {"echo $(nope) $(ab)", "error 4 at 5"},
        {"echo $(ab) x=1", "error 5 at 12"},
        {"show run | grep foo", "as typed"},
        {R"x(echo "$(ab)")x", "as typed"},
        {"echo $(1a) $(a_b) $(ab", "as typed"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(parse(line), expected);
    EXPECT_THAT(parse("echo $(TIMESTAMP)"),
                testing::MatchesRegex(R"(echo [0-9]{4}(-[0-9]{2}){3}(\.[0-9]{2}){2})"));
}

TEST_F(Variables, ALongLineIsKeptWholeOrRefused)
{
    tirel_var_add_entry("big", std::string(100, 'v').c_str());
    // The value and the blank take 101 characters, so this tail brings the expanded line to
    // exactly 2047, the longest accepted. One more t gives error 3, as does plain text that is too
    // long before any reference is reached.
    const std::string tail(2047 - 101, 't');
    EXPECT_EQ(parse("$(big) " + tail), std::string(100, 'v') + " " + tail);
    EXPECT_THAT(parse("$(big) t" + tail), HasSubstr("error 3"));
    EXPECT_THAT(parse(std::string(3000, 'x') + " $(ab)"), HasSubstr("error 3"));
}

TEST_F(Variables, ARunScriptLineYieldsItsArguments)
{
    EXPECT_EQ(parse(R"x(run-s bootflash:s.txt a="1 2" b="$(SWITCHNAME)")x"), "as typed");
    EXPECT_EQ(g_cli_var_cmd, QEL_VAR_RUN_SCRIPT_LINE);
    // Parsing only collects the arguments in g_cli_var_args_ht. This call makes them ordinary
    // variables and takes them out of that table, so a is found by the next line but no longer
    // there.
    tirel_var_add_run_script_args();
    EXPECT_EQ(parse("echo $(a) $(b)"), "echo 1 2 edge");
    EXPECT_EQ(hash_table_lookup("a", g_cli_var_args_ht), nullptr);

    // ab already exists, so the argument is refused at its opening quote, offset 18. The lines
    // after it are not script lines with arguments: one has none, one has an unquoted value, and
    // runx is another word.
    EXPECT_EQ(parse(R"(run volatile:s ab="again")"), "error 1 at 18");
    for (const char* ordinary :
         {"run bootflash:s", "run bootflash:s c=1", R"(runx bootflash:s c="1")"}) {
        EXPECT_EQ(parse(ordinary), "as typed");
        EXPECT_EQ(g_cli_var_cmd, QEL_VAR_CMD_NONE) << ordinary;
    }
}

TEST_F(Variables, AFaultyScriptArgumentIsNotAdded)
{
    const std::pair<std::string, int> cases[] = {
        {R"x(c="$(nope)")x", QEL_VAR_UNKNOWN},
        {"c=\"" + std::string(255, 'v') + '"', QEL_VAR_VALUE_TOO_LONG},
        {std::string(32, 'c') + "=\"1\"", QEL_VAR_NAME_TOO_LONG},
    };
    for (const auto& [argument, error] : cases) {
        // A valid argument comes first, so the error has to come from the second one. The lookup
        // then uses the name the parser left in g_cli_var_id.
        parse("run bootflash:s first=\"1\" " + argument);
        EXPECT_EQ(g_cli_yyerr, error);
        EXPECT_EQ(hash_table_lookup(g_cli_var_id, g_cli_var_args_ht), nullptr);
    }
}

TEST_F(Variables, DefinitionsAreCheckedBeforeAnythingIsStoredOrSent)
{
    const std::tuple<std::string, std::string, const char*> cases[] = {
        {"ab", "v", "Error: Variable exists.\n"},
        {"ref", "v", "Error: Variable exists.\n"},
        {"TIMESTAMP", "v", "Error: Cannot override predefined variable.\n"},
        {"a", "v", "Error: Invalid variable name.\n"},
        {std::string(32, 'n'), "v", "Error: Variable ID length (31) exceeded\n"},
        {"long", std::string(255, 'v'), "Error: Variable value length (255) exceeded\n"},
    };
    // Both commands must refuse the same names and values with the same messages. The limits are
    // 31 characters for a name and 254 for a value, so 32 and 255 are the first lengths refused.
    for (const auto command : {tirel_var_session_variable, tirel_var_persistent_variable})
        for (const auto& [name, value, message] : cases)
            EXPECT_THAT(run(command, test_block_c({name, value})), testing::StartsWith(message));

    // No daemon runs here.
    EXPECT_THAT(run(tirel_var_persistent_variable, test_block_c({"new", "v"})),
                HasSubstr("Error:"));
    EXPECT_EQ(tirel_var_lookup("new"), nullptr);
}

TEST_F(Variables, SessionCommandsIgnoreAnEarlierLinesError)
{
    // This leaves an error in g_cli_yyerr. The command that follows must still print nothing and
    // return 0.
    parse("echo $(nope)");
    EXPECT_EQ(run(tirel_var_session_variable, test_block_c({"my_v", std::string(254, 'v')})), "");
    parse("echo $(nope)");
    EXPECT_EQ(run(tirel_var_session_variable_remove, test_block_c({"my_v"})), "");
    EXPECT_EQ(run(tirel_var_session_variable_remove, test_block_c({"my_v"})),
              "Error:The specified entry is not found\n");
    EXPECT_EQ(run(tirel_var_session_variable_remove, test_block_c({"ab"})),
              "Error: Persistant variable.\n");

    test_block_c removal;
    // With the remove keyword ahead of the name, the session command deletes instead of defining.
    // The length 4 counts the terminating null of "ref".
    removal.add(QEL_VAR_REMOVE_TID, QEL_ARG_KEYWORD, nullptr, 0).add(1, QEL_ARG_STRING, "ref", 4);
    EXPECT_EQ(run(tirel_var_session_variable, std::move(removal)), "");
    EXPECT_EQ(tirel_session_var_lookup("ref"), nullptr);
}

TEST_F(Variables, AreListedAfterThePredefinedOnes)
{
    const std::string listing = output_of([] { tirel_var_show_variables(); });
    EXPECT_THAT(listing, testing::StartsWith("QEL Variable List (* = session vars)\n"
                                             "-----------------\nSWITCHNAME=\"edge\"\nTIMESTAMP="));
    EXPECT_THAT(listing, testing::EndsWith("\nab=\"xy\"\n* ref=\"$(ab)\"\n"));
}

TEST_F(Variables, InAScriptErrorsComeWithoutACaret)
{
    tirel_set_execution_mode(1);
    parse("echo $(nope)");
    EXPECT_EQ(output_of([] { tirel_var_print_yyerr(""); }), "Error: Variable does not exist\n");
    parse("echo $(ab) =");
    EXPECT_EQ(output_of([] { tirel_var_print_yyerr(""); }), "*** parse error ***\n");
}

} // namespace
