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

constexpr char exec[] = "";
constexpr char config[] = "configure terminal\n";
constexpr char refusal[] = "Permission denied";

std::string user_name()
{
    return getpwuid(geteuid())->pw_name;
}

class help : public testing::Test {
protected:
    /// Gives the shell's user a role like network-admin with these rules.
    void give_role(std::string_view rules) const
    {
        the_switch.write(AAA_RULES_FILE,
                         text_format("role limited like network-admin\n%s\n"
                                     "user %s limited\n",
                                     std::string(rules).c_str(), user_name().c_str()));
    }

    bool runs(const char* mode, const char* line) const
    {
        const program_result_t result = the_switch.shell(std::string(mode) + line);
        return (result.output + result.errors).find(refusal) == std::string::npos;
    }

    /// The names that raw help offers for the line, typed in the mode.
    std::set<std::string> offers(const char* mode, const char* line) const
    {
        std::set<std::string> names;
        const std::string output = the_switch.shell(std::string(mode) + "__help__" + line).output;
        for (const std::string_view help_line : text_split(output, "\n"))
            if (const size_t tab = help_line.find('\t'); tab != help_line.npos && tab > 1)
                names.emplace(text_trim(help_line.substr(1, tab - 1)));
        return names;
    }

    test_switch_c the_switch;
};

} // namespace

TEST_F(help, tab_replaces_a_line_that_is_only_an_alias_or_a_variable)
{
    terminal_session_c shell;
    shell.run("configure terminal", "switch(config)#");
    shell.run("cli alias name sv show", "switch(config)#");
    shell.run("cli var name what show users", "switch(config)#");
    shell.press("sv\t");
    EXPECT_TRUE(shell.prompts("switch(config)# show"));
    shell.press("\025$(what)\t");
    EXPECT_TRUE(shell.prompts("switch(config)# show users"));
}
