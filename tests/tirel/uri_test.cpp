/*
 * Checks how locations typed by a user are parsed, completed, entered as directories and opened.
 * Parsing depends on the session's current directory, which a test changes through tirel_chdir and
 * which then decides what a relative name means. A fresh root with a small tree of files stands in
 * for the switch, and symbolic links inside it lead from one file system to another. The later
 * tests follow a path from its judgement to its opening and check that what was allowed is what
 * gets opened.
 */
#include "cli_tirel/session/session.h"
#include "cli_tirel/uri/dir_stack.h"
#include "cli_tirel/uri/directory.h"
#include "cli_tirel/uri/shell_uri.h"
#include "platform/log/debug.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/uri/locations.h"
#include "tests/tirel/support.h"

#include <cerrno>

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

namespace {

using uri_ptr = std::unique_ptr<uri_info_t, decltype(&free)>;

// The parsed location is allocated with malloc, so the pointer carries free as its deleter. It is
// null when the text is refused.
uri_ptr parse(const std::string& text, uint32_t allowed = URI_ALL)
{
    return {tirel_parse_uri(text.c_str(), allowed), free};
}

std::string resolved(const std::string& text, uint32_t allowed = URI_ALL)
{
    const uri_ptr uri = parse(text, allowed);
    return uri ? uri_to_string(*uri) : "refused";
}

// The names are copied out before the list is cleared, because the matches belong to the list.
std::vector<std::string> completions(const char* text, uint32_t allowed = URI_ALL)
{
    GSList* list = nullptr;
    tirel_uri_cmd_matches_get(text, allowed, &list);
    std::vector<std::string> names;
    for (const GSList* cell = list; cell; cell = cell->next)
        names.emplace_back(static_cast<uri_match_t*>(cell->data)->name);
    clear_match_list(list);
    return names;
}

class Uri : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"/bootflash/dir/sub/a", "/bootflash/dir/script", "/bootflash2/x",
                                 "/bootflash/dir/.hidden", "/slot0/x", "/logflash/x"})
            root.write(file, "");
        // Called once the tree is in place. The session then starts in bootflash:, as the plain
        // name in the parsing test shows.
        tirel_init_uri_param();
    }

    // What the change prints, then the directory that the session is in.
    static std::string change_to(const char* text)
    {
        const uri_ptr target = parse(text);
        test_block_c block;
        block.add(1, QEL_ARG_URI, target.get(), sizeof *target);
        int result = -1;
        const std::string message = output_of([&] { result = tirel_chdir(block.get()); });
        // Ties the two signals together: a silent change must return 0, and one that prints a
        // message must return 1.
        EXPECT_EQ(result, message.empty() ? 0 : 1);
        return message + output_of([&] { tirel_print_pwd(block.get()); });
    }

    temp_root_c root{200};
};

TEST_F(Uri, ParsesLocalAndRemoteLocations)
{
    // Dots are worked out for local paths, so a//b/../c becomes /a/c, but left alone for a remote
    // server. Going up may end at the root of the file system, yet not lead into another one.
    // Hosts are refused if they could be read as an option, because of the leading dash, or hold
    // shell characters, and ports if they exceed 65535.
    const std::pair<std::string, const char*> cases[] = {
        {"bootflash:", "bootflash:"},
        {"bootflash:a//b/../c", "bootflash:/a/c"},
        {"volatile:///dir/", "volatile:/dir/"},
        {"name", "bootflash:/name"},
        {"tftp://[2001:db8::1]:69/image", "tftp://[2001:db8::1]:69/image"},
        {"scp://ada@host/../up", "scp://ada@host/../up"},
        {"bootflash:../bootflash2/x", "refused"},
        {"../bootflash2/x", "refused"},
        {"../..", "bootflash:"},
        {"nowhere:x", "refused"},
        {"usb1:x\n", "refused"},
        {"scp://-oProxyCommand=x/y", "refused"},
        {"scp://host;reboot/y", "refused"},
        {"ftp://host:99999/y", "refused"},
        {"ftp://" + std::string(64, 'h') + "/y", "refused"},
        {"bootflash:" + std::string(255, 'x'), "refused"},
        {std::string(255, 'x'), "refused"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(resolved(text), expected) << text;

    // The mask is checked against the scheme. A local scheme that names a server, here sup-2, no
    // longer counts as local.
    EXPECT_EQ(resolved("volatile:x", URI_BOOTFLASH), "refused");
    EXPECT_EQ(resolved("bootflash:x", URI_ALL_LOCAL), "bootflash:/x");
    EXPECT_EQ(resolved("bootflash://sup-2/x", URI_ALL_LOCAL), "refused");
}

TEST_F(Uri, APasswordIsKeptButNeverTraced)
{
    g_cli_lib_debug_filter = trace_bit::parsing;
    // The trace goes to stdout so that output_of can catch it.
    g_cli_lib_debug_fp = stdout;
    uri_ptr uri(nullptr, free);
    // The password contains an @ itself, so the host begins after the last one. The trace shows
    // the user and host without the part between them.
    const std::string trace = output_of([&] { uri = parse("ftp://ada:s3cr@t@host/f"); });
    EXPECT_STREQ(uri->password, "s3cr@t");
    EXPECT_THAT(trace, HasSubstr("authority=ada@host"));
    EXPECT_THAT(trace, Not(HasSubstr("s3cr")));
}

TEST_F(Uri, ChangesDirectoryAndResolvesAgainstIt)
{
    EXPECT_EQ(change_to("dir/sub/"), "bootflash:dir/sub\n");
    EXPECT_STREQ(getenv("QEL_PWD"), "/bootflash/dir/sub");
    EXPECT_EQ(tirel_allow_redirection, 0);
    // "../script" is taken from dir/sub, whereas a leading slash starts at the root of the current
    // file system.
    EXPECT_EQ(resolved("../script"), "bootflash:/dir/script");
    EXPECT_EQ(resolved("/top"), "bootflash:/top");
    EXPECT_EQ(change_to(".."), "bootflash:dir\n");

    EXPECT_EQ(change_to("slot0:"), "slot0:\n");
    // The flag follows the directory: 0 within bootflash:, 1 after moving to slot0:.
    EXPECT_EQ(tirel_allow_redirection, 1);
    EXPECT_EQ(resolved("x"), "slot0:/x");
    // A bare name takes the scheme of the current directory, slot0:, which this mask does not
    // admit.
    EXPECT_EQ(resolved("x", URI_BOOTFLASH), "refused");
}

TEST_F(Uri, ARefusedChangeLeavesTheDirectory)
{
    // The target is relative, so from /bootflash/dir it leads to bootflash2 below the temporary
    // root and not on the host.
    ASSERT_EQ(symlink("../../bootflash2", cli_host_path("/bootflash/dir/out").c_str()), 0);
    change_to("dir");
    const std::pair<const char*, std::string> cases[] = {
        {"volatile:missing", "Invalid directory"},
        {"script", "Invalid directory"},
        {"out", "Permission denied"},
        {"logflash:", "Changing directory to logflash is not allowed."},
        {"bootflash://sup-2/", "Changing directory to a non-local server is not allowed"},
        {"scp://host/", "Changing directory to a non-local server is not allowed"},
    };
    // Every case starts from the same directory because the one before it was refused. "script"
    // exists but is a file, and "out" is a directory outside bootflash:.
    for (const auto& [target, message] : cases)
        EXPECT_EQ(change_to(target), message + "\nbootflash:dir\n");
    EXPECT_STREQ(g_cli_current_dir, "/bootflash/dir");
    EXPECT_THAT(completions("bootflash:dir/out/"), IsEmpty());
}

TEST_F(Uri, CompletesSchemesThenPaths)
{
    // Schemes come in the order of their table, not in that of the mask.
    EXPECT_THAT(completions("", URI_SCP | URI_BOOTFLASH | URI_NVRAM),
                ElementsAre("scp:", "bootflash:"));
    EXPECT_THAT(completions("vol"), ElementsAre("volatile:"));
    // Behind a remote scheme there is nothing to list, so the scheme alone is offered.
    EXPECT_THAT(completions("scp://ho"), ElementsAre("scp:"));
    EXPECT_THAT(completions("bootflash:d"), ElementsAre("bootflash:dir/"));
    // The slashes are kept as typed, directories end in a slash, and .hidden is not offered.
    EXPECT_THAT(completions("bootflash:///dir/"),
                ElementsAre("bootflash:///dir/script", "bootflash:///dir/sub/"));
    EXPECT_THAT(completions("bootflash:../"), IsEmpty());
    EXPECT_THAT(completions("bootflash:d", URI_VOLATILE), IsEmpty());
}

TEST_F(Uri, PathChecksCompareWholeComponents)
{
    EXPECT_EQ(tirel_path_sanity_check("/bootflash/a/./b//", "/bootflash"), 0);
    EXPECT_EQ(tirel_path_sanity_check("/bootflash/../x", "/bootflash"), -1);
    // This path has 17 components, which is too many.
    EXPECT_EQ(tirel_path_sanity_check("/1/2/3/4/5/6/7/8/9/a/b/c/d/e/f/g/h", ""), -1);
    EXPECT_EQ(tirel_uri_path_check(nullptr, "a/../b"), 0);
    EXPECT_EQ(tirel_uri_path_check(nullptr, "../bootflash2"), -1);
    EXPECT_EQ(tirel_uri_path_check("bootflash", "a*"), -1);

    char rest[8] = "";
    // "/bootflash2" starts with the same text as "/bootflash" but is a different component. The
    // next call fails for lack of room: "/too-long" needs ten bytes with its null, and `rest` has
    // eight.
    EXPECT_EQ(tirel_uri_get_relative_path(rest, sizeof rest, "/bootflash2", "/bootflash"), -1);
    EXPECT_EQ(tirel_uri_get_relative_path(rest, sizeof rest, "/a/too-long", "/a"), -1);
    EXPECT_EQ(tirel_uri_get_relative_path(rest, sizeof rest, "/bootflash/dir", "/bootflash"), 0);
    EXPECT_STREQ(rest, "/dir");
    // The 7 is the position of slot0: in the scheme table, so inserting a row before it changes
    // this number.
    EXPECT_EQ(tirel_uri_table_get_entry_by_scheme_suffix(":", "slot0:"), 7);
}

TEST_F(Uri, APathIsOpenedWhereItLedWhenItWasJudged)
{
    const auto link = [](const char* target, const char* path) {
        ASSERT_EQ(symlink(target, cli_host_path(path).c_str()), 0) << path;
    };
    link("sub", "/bootflash/dir/inside");
    link("../../bootflash2", "/bootflash/dir/out");
    link("../bootflash2/absent", "/bootflash/dangling");
    // Links are followed as long as they stay in their file system, and a last component may be
    // absent, as "new" is. A dangling link is refused for where it points. Dots written in the
    // path may cross to bootflash2, because there the path itself names the other file system.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/bootflash/dir/inside/a", "/bootflash/dir/sub/a"},
        {"/bootflash/dir/./inside/../script", "/bootflash/dir/script"},
        {"/bootflash/dir/inside/new", "/bootflash/dir/sub/new"},
        {"/bootflash", "/bootflash"},
        {"/bootflash/dir/out/x", std::nullopt},
        {"/bootflash/dangling", std::nullopt},
        {"/bootflash/../bootflash2/x", "/bootflash2/x"},
    };
    for (const auto& [path, expected] : cases) {
        // Cleared so that EACCES below must come from this call and not from an earlier case.
        errno = 0;
        EXPECT_EQ(uri_resolve_switch_path(path), expected) << path;
        if (!expected) {
            EXPECT_EQ(errno, EACCES) << path;
        }
    }

    // A directory on the way that becomes a link afterwards is not followed.
    const std::optional<std::string> judged = uri_resolve_switch_path("/bootflash/dir/sub/a");
    ASSERT_TRUE(judged);
    EXPECT_GE(unique_fd_c(uri_open_resolved(*judged, O_RDONLY)).get(), 0);
    // Swaps the judged directory for a link to bootflash2, where a file named "a" is created as
    // well. Following the link would then succeed, so -1 shows that it was not followed.
    ASSERT_EQ(rename(cli_host_path("/bootflash/dir/sub").c_str(),
                     cli_host_path("/bootflash/dir/moved").c_str()),
              0);
    link("../../bootflash2", "/bootflash/dir/sub");
    root.write("/bootflash2/a", "");
    for (const int flags : {O_RDONLY, O_WRONLY | O_CREAT}) {
        // The temporary owner closes the descriptor if the call opens one after all.
        EXPECT_EQ(unique_fd_c(uri_open_resolved(*judged, flags, 0600)).get(), -1) << flags;
        std::string name;
        EXPECT_EQ(unique_fd_c(uri_open_resolved_directory(*judged, name)).get(), -1) << flags;
    }
}

TEST_F(Uri, AsksForAMissingServer)
{
    const typed_input_c input(std::string(40, 'h') + "\n");
    char* server = nullptr;
    // A local scheme needs no server, so nothing is printed and the typed line is left for the
    // next call.
    EXPECT_EQ(output_of([&] { tirel_uri_check_server(URI_BOOTFLASH, &server, "copy"); }), "");
    EXPECT_EQ(output_of([&] { tirel_uri_check_server(URI_SCP, &server, "copy"); }),
              "Server not specified for \"copy\".\nPlease specify server: ");
    // Of the 40 characters typed, 32 are kept. The caller owns the string and frees it.
    EXPECT_EQ(server, std::string(32, 'h'));
    free(server);
}

} // namespace
