// Each file of transcripts/ is replayed against a switch of its own.
#include "tests/support/terminal_session.h"
#include "tests/support/test_switch.h"

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::string> transcript_names()
{
    std::vector<std::string> names;
    for (const auto& file : test_data_files("shell/transcripts", ".txt"))
        names.push_back(file.stem());
    return names;
}

class transcript : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(transcript, replays)
{
    const std::string path = test_data_path("shell/transcripts/" + GetParam());
    // NAME.cli, if there is one, holds further definitions.
    const test_switch_c the_switch(cli_read_file(path + ".cli").value_or(""));
    terminal_session_c terminal;
    EXPECT_TRUE(replay_transcript(terminal, cli_read_file(path + ".txt").value()));
}

INSTANTIATE_TEST_SUITE_P(all, transcript, testing::ValuesIn(transcript_names()),
                         [](const auto& test) { return test.param; });
