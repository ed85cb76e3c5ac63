// The members of an additive list, as a user enters them at the shell and the switch keeps them.
#include "platform/system/saved_config.h"
#include "tests/support/definitions_fixture.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

namespace {

// The file this builds has a single command, whose `additive <v>` directive is what lets a later
// line merge into the stored one instead of replacing it.
std::string list_definitions()
{
    return "component demo;\n" +
           definitions_fixture_c::definition(
               "[no] addm <v>", R"(vlan-mrange <v> "V"; additive <v>)", mode_path::configure);
}

TEST(additive_list, each_line_adds_its_members_to_the_one_stored_line)
{
    const test_switch_c sw{list_definitions()};
    // Returns the whole running configuration after the lines have been accepted, so callers match
    // just its end; the leading line feed in their patterns makes the match start at a full line.
    const auto configured = [&](const std::string& lines) {
        const program_result_t result = sw.configure(lines);
        EXPECT_EQ(result.status, 0) << lines << result.output << result.errors;
        return sw.running_config();
    };
    EXPECT_THAT(configured("addm 10\naddm 20-22\n"), testing::EndsWith("\naddm 10,20-22\n"));
    // Taking 21 out of 20-22 splits the range into two single members, hence 20,22.
    EXPECT_THAT(configured("no addm 21\n"), testing::EndsWith("\naddm 10,20,22\n"));

    ASSERT_EQ(sw.shell("copy running-config startup-config").status, 0);
    const std::string listing = sw.running_config();
    sw.stop();
    sw.start();
    EXPECT_EQ(sw.running_config(), listing);

    sw.write("/bootflash/other", "addm 5\n");
    // A replace must drop the old members: merging would give 5,10,20,22.
    const program_result_t replaced = sw.shell("configure replace /bootflash/other");
    ASSERT_EQ(replaced.status, 0) << replaced.output << replaced.errors;
    EXPECT_THAT(sw.running_config(), testing::EndsWith("\naddm 5\n"));
}

} // namespace
