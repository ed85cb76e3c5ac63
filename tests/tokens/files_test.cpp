#include "cli_private/common/switches.h"
#include "cli_private/tokens/files/relative_paths.h"
#include "cli_tirel/uri/shell_uri.h"
#include "tests/tokens/token_fixture.h"

namespace {

using files = token_test_c;

TEST_F(files, names_become_absolute)
{
    root.write("/config/a b", "");
    root.write("/log/today", "");
    expect_words("filename", {{"new", "/userdata/new"},
                              {"/log/new", "/log/new"},
                              {"'/config/a b'", "\"/config/a b\""},
                              {"a*", "@1 % Wild card character is not allowed"},
                              {"\"", "@1 % Missing closing quote"},
                              {"\"a", "@2 % Missing closing quote"}});
    expect_words("filename must-exist allow-log",
                 {{"today", "/log/today"},
                  {"/log", "/log"},
                  {"tod", "@3 % File or directory doesn't exist"}});
}

TEST_F(files, no_name_leaves_the_allowed_directories)
{
    root.write("/etc/passwd", "");
    const std::string start = line_for("filename allow-config allow-log");
    for (const char* word :
         {"/etc/passwd", "\" /etc/passwd\"", "\"'/etc/passwd\"", "'a\" /etc/passwd \"b'", "/log/..",
          "..", "/log/./..", "/con", "/", "//etc", "/configure/x", "/userdata/x", "\"\t/etc/\""}) {
        EXPECT_THAT(outcome(start + word), testing::EndsWith("% Invalid filename")) << word;
        EXPECT_THAT(help(start + word), testing::Not(testing::Contains(testing::HasSubstr("etc"))));
    }
    EXPECT_EQ(outcome(start + "/log/../etc/passwd", start.size()),
              "@6 % Invalid path, relative path via parent directory is not allowed");
}

TEST_F(files, help_lists_the_directory_being_typed)
{
    root.write("/config/main.cfg", "12345");
    root.write("/config/more/x", "");
    root.write("/config/.hidden", "");
    const std::string token = "filename must-exist allow-config";
    expect_help(token, {{"/con", "/config/"},
                        {"", "/config/  main.cfg  more/"},
                        {"more/", "more/x"},
                        {"/config/m", "/config/main.cfg  /config/more/"}});
    EXPECT_EQ(help_text("/config/main.cfg"), "-         5 bytes");
    expect_help("filename allow-config", {{"ma", "WORD  main.cfg"}, {"new", "WORD"}});
}

TEST_F(files, uris_stay_inside_an_allowed_scheme)
{
    tirel_init_uri_param();
    root.write("/bootflash/image.bin", "");
    const std::string token = "uri allow-bootflash allow-scp";
    const std::string invalid = "@0 % Invalid URI path";
    expect_words(token, {{"bootflash:/a/../b", "bootflash:/b"},
                         {"scp://ann@core/etc/x", "scp://ann@core/etc/x"},
                         {"volatile:x", invalid},
                         {"bootflash:../etc", invalid},
                         {"bootflash:../bootflash2/x", invalid},
                         {"../bootflash2/x", invalid},
                         {std::string(256, 'a'), "@0 % URI exceeds maximum length"}});
    EXPECT_EQ(value_of(token, "scp://ann:secret@core/x").to_string(), "scp://ann@core/x");

    g_cli_cmd_completion_space = 1;
    expect_help(token, {{"", "bootflash:  scp:"}, {"bootflash:im", "bootflash:image.bin"}});
    EXPECT_EQ(g_cli_cmd_completion_space, 0);
}

TEST(paths, join_without_overrunning_their_buffer)
{
    const auto join = [](const char* base, const char* relative, int size) -> std::string {
        std::vector<char> out(size);
        return cli_rel_to_abs_path(base, relative, out.data(), size) < 0 ? "too long" : out.data();
    };
    EXPECT_EQ(join("/bootflash", "a/./b/..//c", 15), "/bootflash/a/c");
    EXPECT_EQ(join("/bootflash", "a/c", 14), "too long");
    EXPECT_EQ(join("/bootflash", "", 10), "too long");
    EXPECT_EQ(join("/x", "../..", 3), "/");
    EXPECT_EQ(join(nullptr, "..a", 8), "/..a");
}

} // namespace
