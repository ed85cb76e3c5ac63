// A line is one record, whichever reader hands it on, and a line that goes on in the next is joined
// by one rule everywhere.
#include "tests/config_files/fixture.h"

namespace {

using continued_line = config_files_t;

TEST_F(continued_line, a_line_feed_inside_a_line_is_refused_and_stores_nothing)
{
    struct case_t {
        const char* mode_line;
        const char* line;
        const char* must_not_appear;
    };
    const case_t cases[] = {
        {"interface ethernet1/18", "description inj\nhostname evil", "hostname evil"},
        {"interface ethernet1/18", "description nl\r\nnext", "next"},
        {"vlan 7", "!! note\nvlan 99", "vlan 99"},
        {"interface ethernet1/18", "description tail\n", "tail"},
    };
    for (const case_t& c : cases) {
        const program_result_t result =
            run_program({"qel", "-c", "configure terminal", "-c", c.mode_line, "-c", c.line});
        EXPECT_EQ(result.status, 1) << c.line;
        EXPECT_THAT(result.output, HasSubstr("% Invalid command")) << c.line;
        runs("copy running-config startup-config");
        restart();
        EXPECT_THAT(runs("show running-config\nshow vlan"), Not(HasSubstr(c.must_not_appear)))
            << c.line;
    }
    // A backslash before the line feed makes it a line that goes on, as in a file.
    const program_result_t joined = run_program(
        {"qel", "-c", "configure terminal", "-c", "interface ethernet1/18", "-c", "description a\\\nb"});
    EXPECT_EQ(joined.status, 0) << joined.output;
    EXPECT_THAT(sw.running_config(), HasSubstr("interface ethernet1/18\n description ab\n"));
}

} // namespace
