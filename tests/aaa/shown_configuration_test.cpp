// A user whose roles keep "show running-config" from him sees the configuration, and its secrets,
// through no other command.
#include "platform/aaa/aaa_rules.h"
#include "platform/system/root.h"
#include "platform/system/saved_config.h"
#include "platform/values/text.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <vector>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

namespace {

// Only the start of the message, so it is looked for as a substring.
constexpr char refusal[] = "% Permission denied for the role";

// The rules name users by account, so the effective uid needs an entry in the password database.
std::string user_name()
{
    return getpwuid(geteuid())->pw_name;
}

/// A hashed password and a reversible key, as a configuration holds them.
bool shows_a_secret(const std::string& text)
{
    // The numbers are the types under which the two secrets are stored; the plain texts given to
    // the switch are not searched for. Either match is enough.
    return text.find("password 5 ") != text.npos || text.find("peer-key 3 ") != text.npos;
}

/// Rules that keep "show running-config" from the user, and what a refusal then says.
struct denial_t {
    const char* name;
    std::string rules;
    // Roles and the authorizer refuse in different words, so a test can tell which of them
    // decided.
    const char* refusal;
};

std::vector<denial_t> denials()
{
    const std::string user = user_name();
    // The first two cases refuse through roles, the last two through command authorization. The
    // third permits the rest with "permit *" after its deny; the fourth has no such line, so what
    // it does not deny goes on to the roles.
    return {
        {"network-operator", "user " + user + " network-operator\n", refusal},
        {"a role of its own",
         "role lab like network-admin\n deny show running-config\nuser " + user + " lab\n",
         refusal},
        {"the authorizer",
         "authorization exec\nauthorize " + user + " deny show running-config\nauthorize " + user +
             " permit *\n",
         "AAA authorization failed"},
        {"the authorizer, which leaves the rest to the roles",
         "authorization exec\nauthorize " + user + " deny show running-config *\n",
         "AAA authorization failed"},
    };
}

// Gives each test a switch whose running configuration differs from the saved one. No rules file
// is written here, so a test first sees what an unrestricted user gets and then writes the rules
// itself.
class shown_configuration : public testing::Test {
protected:
    /// The start-up and the saved configuration hold the secrets, the candidate copies them, and
    /// the running one has since changed the key.
    shown_configuration()
    {
        sw.configure("username bob password hunter2\npeer-key sesame\n"
                     "interface ethernet1/1\n description up");
        sw.shell("copy running-config startup-config\nclear candidate-config");
        // Without this change the running and the saved configuration would agree, and the "show
        // diff" commands would have no peer-key line to print.
        sw.configure("peer-key other");
    }

    test_switch_c sw;
};

// Runs each command first without rules and then under each denial. The first pass proves that the
// command does print the text; otherwise its absence later would prove nothing.
TEST_F(shown_configuration, is_refused_by_every_command_that_prints_one)
{
    struct command_t {
        const char* lines; ///< the last one prints; those before lead to where it is typed
        const char* shown; ///< what it shows an administrator; null when nothing is certain
        // False for a command that may run as a whole; its output is still searched for secrets.
        bool refused = true;
    };
    // The same output is reached by full name, abbreviation, capitals, alias, other modes and
    // scripts, so a check tied to one spelling of the command would fail here.
    const command_t commands[] = {
        {"show running-config", "peer-key 3 "},
        {"show running-config interface ethernet1/1", "description up"},
        {"show startup-config", "password 5 "},
        {"cli show running local", "peer-key 3 "},
        {"show here", "peer-key 3 "},
        {"sh her", "peer-key 3 "},
        {"SHOW HERE", "peer-key 3 "},
        {"terminal alias seen show here\nseen", "peer-key 3 "},
        {"show candidate-config", "password 5 "},
        {"show rollback 0", "password 5 "},
        {"show diff startup-config running-config", "peer-key 3 "},
        {"show diff rollback 0 running-config", "peer-key 3 "},
        {"this config", "peer-key 3 "},
        {"configure terminal\nshow here", "peer-key 3 "},
        {"configure terminal\ninterface ethernet1/1\nshow here", "description up"},
        {"configure terminal\ndo show startup-config", "password 5 "},
        {"configure file\nshow here", "password 5 "},
        // A saved configuration run as a script shows its lines in their errors.
        {"run-script bootflash:routing-sw/pconfig.0", "password 5 "},
        {"cd bootflash:routing-sw\nrun-script config/../pconfig.0", "password 5 "},
        // Its sections are judged each by itself.
        {"show tech-support", nullptr, false},
    };
    // The pipe is appended to the last line only, the one that prints. Output and errors are
    // joined because a script's lines appear among its errors.
    const auto shows = [&](const command_t& command, const char* pipe) {
        const program_result_t result = sw.shell(command.lines + std::string(pipe));
        return result.output + result.errors;
    };

    // "include ." keeps each line that has a character, so the filter hides nothing and the same
    // text is expected with and without it.
    for (const char* pipe : {"", " | include ."}) {
        for (const command_t& command : commands) {
            if (command.shown) {
                EXPECT_THAT(shows(command, pipe), HasSubstr(command.shown)) << command.lines;
            }
        }
    }
    for (const denial_t& denial : denials()) {
        sw.write(AAA_RULES_FILE, denial.rules);
        for (const char* pipe : {"", " | include ."}) {
            for (const command_t& command : commands) {
                SCOPED_TRACE(text_format("%s: %s%s", denial.name, command.lines, pipe));
                const std::string text = shows(command, pipe);
                // This holds for "show tech-support" too, which need not be refused but must leave
                // the secrets out.
                EXPECT_FALSE(shows_a_secret(text)) << text;
                if (command.shown) {
                    EXPECT_THAT(text, Not(HasSubstr(command.shown)));
                }
                if (command.refused) {
                    EXPECT_THAT(text, HasSubstr(denial.refusal));
                }
            }
        }
    }
}

// Covers copies that would put the configuration in a file the user could then read. As above, the
// commands are first shown to work without rules, and only then to be refused.
TEST_F(shown_configuration, leaves_its_keeping_only_for_whom_may_see_it)
{
    struct command_t {
        const char* lines;
        const char* copy; ///< the file that it writes; null when it writes none
    };
    const command_t commands[] = {
        {"copy running-config /volatile/copy", "/volatile/copy"},
        {"copy startup-config /bootflash/copy", "/bootflash/copy"},
        {"copy /bootflash/routing-sw/pconfig.0 /volatile/copy", "/volatile/copy"},
        {"cd bootflash:routing-sw\ncopy ./config/../pconfig.0 /volatile/copy", "/volatile/copy"},
        // It would print what is saved there next.
        {"monitor start /bootflash/routing-sw/pconfig.0", nullptr},
    };
    for (const command_t& command : commands) {
        SCOPED_TRACE(command.lines);
        const program_result_t result = sw.shell(command.lines);
        EXPECT_THAT(result.output + result.errors, Not(HasSubstr(refusal)));
        if (command.copy) {
            EXPECT_TRUE(shows_a_secret(sw.read(command.copy)));
            // Several commands write to the same path, and the second half checks that no file is
            // there, so a copy left behind would make that check fail.
            std::remove(cli_host_path(command.copy).c_str());
        }
    }

    for (const denial_t& denial : denials()) {
        sw.write(AAA_RULES_FILE, denial.rules);
        for (const command_t& command : commands) {
            SCOPED_TRACE(text_format("%s: %s", denial.name, command.lines));
            const program_result_t result = sw.shell(command.lines);
            EXPECT_THAT(result.output + result.errors, HasSubstr(denial.refusal));
            if (command.copy) {
                // The message alone is not enough: a copy written before the refusal would still
                // give the secrets away.
                EXPECT_FALSE(sw.exists(command.copy));
            }
        }
    }
    // Into the configurations it still goes; with no start-up configuration, without a question.
    std::remove(cli_host_path(CLI_STARTUP_CONFIG).c_str());
    // The rules of the last denial are still in force, so this user may save the configuration
    // though he may not look at it.
    const program_result_t saved = sw.shell("copy running-config startup-config");
    EXPECT_THAT(saved.output + saved.errors, Not(HasSubstr(refusal)));
    EXPECT_TRUE(shows_a_secret(sw.read(CLI_STARTUP_CONFIG)));
}

TEST_F(shown_configuration, is_applied_without_showing_its_lines_to_whom_may_not_see_it)
{
    // Each line that a file runs is echoed with this.
    struct echo_t {
        // Tied to an object so that the variable is removed when the test ends, however it ends,
        // and does not reach later tests.
        echo_t() { setenv("RUN_FILE_ECHO_COMMANDS", "1", 1); }
        ~echo_t() { unsetenv("RUN_FILE_ECHO_COMMANDS"); }
    } const echo;
    // The rollback case saves twice, first with the key "fresh" and then with "other", so that
    // going back one step has a change to apply.
    const char* const commands[] = {
        "configure memory",
        "copy startup-config running-config",
        "copy /bootflash/routing-sw/pconfig.0 running-config",
        // The changes that it makes are those of a saved configuration.
        "configure terminal\npeer-key fresh\nend\nwrite memory\n"
        "configure terminal\npeer-key other\nend\nwrite memory\nrollback 1",
        // The candidate that it edits is loaded as a saved configuration is.
        "configure file\npeer-key fresh\nend\ncommit",
    };
    for (const char* command : commands) {
        const program_result_t result = sw.shell(command);
        // Shows that the echo works and would reveal the secrets; without this, the silence
        // expected below could come from the echo being off.
        EXPECT_TRUE(shows_a_secret(result.output + result.errors)) << command;
    }
    for (const denial_t& denial : denials()) {
        sw.write(AAA_RULES_FILE, denial.rules);
        for (const char* command : commands) {
            const program_result_t result = sw.shell(command);
            // Only the secrets must be absent. No refusal is expected, since the user may apply a
            // configuration whose lines he may not see.
            EXPECT_FALSE(shows_a_secret(result.output + result.errors))
                << denial.name << ": " << command << "\n"
                << result.output << result.errors;
        }
    }
}

TEST_F(shown_configuration, is_offered_by_help_only_to_whom_may_see_it)
{
    // Asks the shell for the help that follows `line` and collects the names it offers.
    const auto offers = [&](const char* line) {
        std::set<std::string> names;
        const std::string output = sw.shell(std::string("__help__") + line).output;
        // A name runs from the second character of a help line to the tab. With the tab at
        // position 9, eight characters are taken, as for "hostname". Lines with no tab, or with
        // nothing between the first character and the tab, are skipped.
        for (const std::string_view help_line : text_split(output, "\n"))
            if (const size_t tab = help_line.find('\t'); tab != help_line.npos && tab > 1)
                names.emplace(text_trim(help_line.substr(1, tab - 1)));
        return names;
    };
    const std::set<std::string> showing = {"running-config", "startup-config", "candidate-config",
                                           "rollback",       "diff",           "here"};
    const auto intersection = [](const std::set<std::string>& a, const std::set<std::string>& b) {
        std::set<std::string> both;
        // The algorithm needs both ranges sorted, which a std::set is.
        std::ranges::set_intersection(a, b, std::inserter(both, both.end()));
        return both;
    };
    // With no rules all six entries are offered, so their absence below is due to the rules.
    EXPECT_EQ(intersection(offers("show "), showing), showing);
    EXPECT_TRUE(offers("this ").contains("config"));

    const std::string user = user_name();
    // Only the denials made by roles are tried here, not those of the authorizer.
    for (const std::string& rules :
         {"user " + user + " network-operator\n",
          "role lab like network-admin\n deny show running-config\nuser " + user + " lab\n"}) {
        SCOPED_TRACE(rules);
        sw.write(AAA_RULES_FILE, rules);
        const std::set<std::string> shown = offers("show ");
        // Proves that help still answers; an empty reply would also pass the check that follows.
        EXPECT_TRUE(shown.contains("hostname"));
        EXPECT_THAT(intersection(shown, showing), testing::IsEmpty());
        const std::set<std::string> after_this = offers("this ");
        // "this" can still be entered by itself; only its "config" argument disappears.
        EXPECT_TRUE(after_this.contains("<CR>"));
        EXPECT_FALSE(after_this.contains("config"));
    }
}

// A shell that finds no server compiles the definitions itself, the server's among them.
TEST(shown_configuration_without_a_server, is_refused_by_a_shell_that_builds_its_own_tree)
{
    // The switch is started and then stopped, so its files are in place but no server answers the
    // shell.
    const test_switch_c sw;
    sw.stop();
    setenv("QEL_CLOCK_SPEED", "100", 1);
    sw.set("forced-mode", "yes");
    // The role is like network-admin except for one deny, so the refusal can only come from that
    // line.
    sw.write(AAA_RULES_FILE, "role lab like network-admin\n deny show running-config\nuser " +
                                 user_name() + " lab\n");
    const program_result_t result = sw.shell("show startup-config");
    EXPECT_THAT(result.output + result.errors, HasSubstr(refusal));
    const std::string help = sw.shell("__help__show ").output;
    // An ordinary entry shows that the shell did build its tree, so the missing "startup-config"
    // is not just the sign of an empty one.
    EXPECT_THAT(help, HasSubstr("hostname"));
    EXPECT_THAT(help, Not(HasSubstr("startup-config")));
}

} // namespace
