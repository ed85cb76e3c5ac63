// What "?" and Tab offer the user at the shell.
#include "platform/aaa/aaa_rules.h"
#include "platform/values/text.h"
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <map>
#include <set>

#include <gmock/gmock.h>

#include <pwd.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// Checks that help and permission agree by asking the same shell both questions. give_role writes
// the rules, runs types a complete command and looks for the refusal, and offers reads the names
// that raw help lists for an unfinished line. The first test crosses a table of candidates with a
// table of rule sets and compares the two answers for each pair. The others look at duplicates in
// raw help and at the "?" and Tab keys in a terminal, where the screen has to be cleared or
// awaited before it proves something.
constexpr char exec[] = "";
// Typed in front of the line under test; the newline makes it a command of its own, so what
// follows is read in the configuration mode.
constexpr char config[] = "configure terminal\n";
constexpr char refusal[] = "Permission denied";

std::string user_name()
{
    return getpwuid(geteuid())->pw_name;
}

// The test framework builds the fixture anew for each test, so a role written by one test does not
// reach the next.
class help : public testing::Test {
protected:
    /// Gives the shell's user a role like network-admin with these rules.
    void give_role(std::string_view rules) const
    {
        // Writes the whole file, so a further call replaces the previous role and does not add to
        // it. The rules may be several lines; the last line ties the role to the user that the
        // shell runs as.
        the_switch.write(AAA_RULES_FILE,
                         text_format("role limited like network-admin\n%s\n"
                                     "user %s limited\n",
                                     std::string(rules).c_str(), user_name().c_str()));
    }

    // Tells only whether the role refused the line. A command that fails for another reason counts
    // as running, which is why the exit status is not used.
    bool runs(const char* mode, const char* line) const
    {
        const program_result_t result = the_switch.shell(std::string(mode) + line);
        return (result.output + result.errors).find(refusal) == std::string::npos;
    }

    /// The names that raw help offers for the line, typed in the mode.
    std::set<std::string> offers(const char* mode, const char* line) const
    {
        std::set<std::string> names;
        // A help line is one leading character, the name, a tab and the help text: in
        // "1show\tShow..." the tab is at 5, and the four characters from 1 on are "show". Lines
        // with no tab, or with nothing between the first character and the tab, give no name.
        const std::string output = the_switch.shell(std::string(mode) + "__help__" + line).output;
        for (const std::string_view help_line : text_split(output, "\n"))
            if (const size_t tab = help_line.find('\t'); tab != help_line.npos && tab > 1)
                names.emplace(text_trim(help_line.substr(1, tab - 1)));
        return names;
    }

    test_switch_c the_switch;
};

} // namespace

// A candidate is offered exactly when a command through it runs.
TEST_F(help, a_candidate_is_offered_when_a_command_through_it_is_permitted)
{
    // Help for the line, typed in the mode, should list the name if at least one of the commands
    // in "through" is permitted.
    struct candidate_t {
        const char* mode;
        const char* line;
        const char* name;
        std::vector<std::string> through;
    };
    // "id" has two commands behind it on purpose: under "deny show vlan id 5" the command with 6
    // still runs, so "id" stays on offer, while "<CR>" after "show vlan id 05" does not.
    const candidate_t candidates[] = {
        {exec, "show ", "hostname", {"show hostname"}},
        {exec, "show ", "vlan", {"show vlan", "show vlan id 5"}},
        {exec, "show ", "users", {"show users"}},
        {exec, "sh host", "hostname", {"show hostname"}},
        {config, "do sh ho", "hostname", {"do show hostname"}},
        {exec, "show vlan ", "<CR>", {"show vlan"}},
        {exec, "show vlan ", "|", {"show vlan"}},
        {exec, "show vlan ", "id", {"show vlan id 5", "show vlan id 6"}},
        {exec, "show vlan id 05 ", "<CR>", {"show vlan id 05"}},
        {exec, "sh vl | ", "include", {"show vlan | include x"}},
        {exec, "show vlan > ", "volatile:", {"show vlan > /volatile/x"}},
        {config, "hostn", "hostname", {"hostname x"}},
        {config, "no ", "hostname", {"no hostname", "no hostname x"}},
        {config, "no hostname ", "<CR>", {"no hostname"}},
        {config, "no hostname ", "WORD", {"no hostname x"}},
        // The commands of every mode run whatever the roles say.
        {config, "ex", "exit", {"exit"}},
        {config, "wh", "where", {"where"}},
    };
    // Each rule set comes with the commands of the table above that it must refuse. Without a star
    // a rule covers the command as written, also with a pipe or a redirection, but not with
    // further words; with " *" it covers both. Case does not matter, 05 counts as 5, and an
    // earlier "permit show vlan" holds against a later "deny show *".
    const std::pair<const char*, std::set<std::string>> roles[] = {
        {"", {}},
        {"deny show hostname", {"show hostname", "do show hostname"}},
        {"deny show hostname *", {"show hostname", "do show hostname"}},
        {"deny SHOW Host*", {"show hostname", "do show hostname"}},
        {"deny show", {}},
        {"deny show vlan", {"show vlan", "show vlan | include x", "show vlan > /volatile/x"}},
        {"deny show vlan *",
         {"show vlan", "show vlan id 5", "show vlan id 6", "show vlan id 05",
          "show vlan | include x", "show vlan > /volatile/x"}},
        {"deny show vlan id *\npermit show *",
         {"show vlan id 5", "show vlan id 6", "show vlan id 05"}},
        {"deny show vlan id 5", {"show vlan id 5", "show vlan id 05"}},
        {"permit show vlan\ndeny show *",
         {"show hostname", "do show hostname", "show vlan id 5", "show vlan id 6",
          "show vlan id 05", "show users"}},
        {"deny configure terminal ; hostname", {"no hostname"}},
        {"deny configure terminal ; hostname *", {"hostname x", "no hostname", "no hostname x"}},
        {"deny configure terminal ; *", {"hostname x", "no hostname", "no hostname x"}},
    };

    for (const auto& [rules, refused] : roles) {
        SCOPED_TRACE(rules);
        give_role(rules);
        // Keyed by the command alone, which works because no command text in the table occurs in
        // two modes. A new candidate must keep to that, or it would be given the outcome from the
        // other mode.
        std::map<std::string, bool> permitted;
        for (const candidate_t& candidate : candidates)
            for (const std::string& command : candidate.through)
                if (!permitted.contains(command)) {
                    // The outcome is checked against the refused set first; otherwise help and
                    // execution could agree on a wrong answer.
                    permitted[command] = runs(candidate.mode, command.c_str());
                    EXPECT_EQ(permitted[command], !refused.contains(command)) << command;
                }
        std::map<std::string, std::set<std::string>> offered;
        for (const candidate_t& candidate : candidates) {
            // Candidates that share a mode and a line, such as hostname, vlan and users after
            // "show ", share one help request.
            auto [request, is_new] =
                offered.try_emplace(std::string(candidate.mode) + candidate.line);
            if (is_new)
                request->second = offers(candidate.mode, candidate.line);
            const bool through_permitted = std::ranges::any_of(
                candidate.through, [&](const std::string& command) { return permitted[command]; });
            // Compares for equality, so a name offered without a permitted command fails just as a
            // missing one does.
            EXPECT_EQ(request->second.contains(candidate.name), through_permitted)
                << '"' << candidate.line << "\" " << candidate.name;
        }
    }
}

// "show" is a command of the exec mode and of every mode; a program that reads the raw lines sees
// it once, as "?" lists it once.
TEST_F(help, raw_help_offers_a_candidate_of_several_modes_once)
{
    for (const char* line : {"sh", "", "show "}) {
        const std::string output = the_switch.shell(std::string("__help__") + line).output;
        std::vector<std::string_view> lines = text_split(output, "\n");
        // The blank line that closes the output, and the empty piece after the last newline, are
        // no candidates and would count as duplicates of each other.
        std::erase(lines, "");
        ASSERT_FALSE(lines.empty()) << line;
        const std::set<std::string_view> distinct(lines.begin(), lines.end());
        EXPECT_EQ(distinct.size(), lines.size()) << '"' << line << "\"\n" << output;
    }
    EXPECT_EQ(the_switch.shell("__help__sh").output, "1show\tShow running system information\n\n");
}

TEST_F(help, the_keys_hide_what_the_role_refuses)
{
    give_role("deny show hostname");
    terminal_session_c shell;
    EXPECT_THAT(shell.run("show hostname"), HasSubstr("% Permission denied for the role"));
    // The command just typed contains "hostname", which would defeat the check of the screen
    // below.
    shell.clear();
    shell.press("show ?");
    ASSERT_TRUE(shell.shows("  vlan "));
    EXPECT_THAT(shell.screen(), Not(HasSubstr("hostname")));
    // What follows the Tab shows whether it completed.
    shell.press("\025show host\t.");
    // Control-U removed the earlier line. Had Tab completed the word, the dot would stand after
    // "hostname" instead of "host".
    EXPECT_TRUE(shell.prompts("switch# show host."));
}

TEST_F(help, tab_replaces_a_line_that_is_only_an_alias_or_a_variable)
{
    terminal_session_c shell;
    shell.run("configure terminal", "switch(config)#");
    shell.run("cli alias name sv show", "switch(config)#");
    shell.run("cli var name what show users", "switch(config)#");
    shell.press("sv\t");
    EXPECT_TRUE(shell.prompts("switch(config)# show"));
    // Control-U clears the line that the alias left, so the variable again stands alone.
    shell.press("\025$(what)\t");
    EXPECT_TRUE(shell.prompts("switch(config)# show users"));
}
