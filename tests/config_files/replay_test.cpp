// A refused line of a configuration text takes the lines indented below it along, whichever
// command replays the text.
#include "tests/config_files/fixture.h"

namespace {

using replay = config_files_t;

TEST_F(replay, a_copied_file_leaves_a_refused_line_out_with_its_block)
{
    sw.write("/bootflash/cfg1", "interface ethernet1/5\n description five\n!\nrouter bogus 1\n"
                                " description stray\n!\nend\n");
    EXPECT_THAT(fails("copy /bootflash/cfg1 running-config"),
                HasSubstr("/bootflash/cfg1:5: invalid command, not applied: description stray\n"));
    EXPECT_EQ(sw.running_config(), "!\ninterface ethernet1/5\n description five\n");
}

} // namespace
