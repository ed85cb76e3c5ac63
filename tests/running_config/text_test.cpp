/*
 * Checks the text that the database writes and reads: the indented listing, the dump of full
 * paths, the replay of a configuration file and the walk that prints through callbacks. The
 * fixture adds a second database, `copy`, over the same grammar. The round-trip tests fill `db`,
 * write its text to a file and load that into `copy`, so that equal listings show nothing was
 * lost. Tests using replay() also look at the trace file and the history, which must not give away
 * passwords or refused text.
 */
#include "cli_private/dispatch/command_dispatcher.h"
#include "cli_private/dispatch/match.h"
#include "cli_private/running_config/nv_walk.h"
#include "platform/system/root.h"
#include "tests/running_config/db_fixture.h"

#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::Not;

class texts : public db_fixture_c {
protected:
    texts()
    {
        // The index 20 lists these commands after the fixture's own, which have 10.
        define_all({{"endpoint <t>", R"(remainder <t> "T")"},
                    {"secret <p>", R"(password <p> "P" reversible)"}},
                   "component demo; nvgen_index 20;\n");
        EXPECT_TRUE(copy.init(&server));
    }

    void fill()
    {
        // "permit 7" is entered before "permit 3" and access lists keep that order, so a copy that
        // sorted them would differ. The endpoint of 3000 characters tries a very long line.
        run({"vlan 1|name x", "vlan 2", "hostname h", "secret hunter", "access-list a|permit 7",
             "access-list a|permit 3", ("endpoint " + std::string(3000, 'x')).c_str()});
        db.add_command(fq("vlan 2").c_str(), "!! one\n!! two", 0);
    }

    // Loads a file line by line through a dispatcher, whose recorder stores into `copy`. The
    // dispatcher must be initialised and its cache built before the load. Returns 1 if every line
    // was accepted and 0 if one was refused, though the good lines are stored then too.
    int replay(const char* path)
    {
        match_c matcher;
        nv_db_recorder_c recorder(&copy, 0);
        recorder.record_only = true;
        command_dispatcher_c dispatcher(matcher, recorder, 0);
        dispatcher.init(&server);
        dispatcher.build_local_iib_cache();
        return copy.load_file(path, dispatcher);
    }

    nv_db_c copy;
};

TEST_F(texts, the_listing_groups_and_indents)
{
    mode_c* const vlan = modes.find_mode("/exec/configure/vlan");
    // The offset gives "name x" its three blanks, and the space before gives the empty line above
    // "vlan 1".
    vlan->set_indent_offset(3);
    vlan->set_space_before(1);
    run({"endpoint e", "vlan 1|name x", "hostname h"});
    db.add_command(fq("hostname h").c_str(), "!! why", 0);
    EXPECT_EQ(listing_of(db), "!! why\nhostname h\n\nvlan 1\n   name x\n!\nendpoint e\n");
    EXPECT_EQ(listing_of(db, CLI_FQ_EXEC_ROOT), listing_of(db));
    // A listing that starts at one record indents by a single blank and has no empty line or "!",
    // whatever the mode has set.
    EXPECT_EQ(listing_of(db, fq("vlan 1").c_str()), "vlan 1\n name x\n");
    EXPECT_EQ(listing_of(db, fq("vlan 7").c_str()), "% Couldn't find command \"vlan 7\"\n");

    std::string text;
    db.write_db_with_exit([&](std::string_view piece) { return text += piece, true; }, copy,
                          nullptr, 0);
    EXPECT_THAT(text, HasSubstr("   name x\nexit \n"));
}

TEST_F(texts, a_stopped_listing_writes_no_more)
{
    for (int i = 0; i < 10000; i++)
        run({("access-list a|permit " + std::to_string(i)).c_str()});
    int pieces = 0;
    // The first piece is answered with false, so the count must stay at 1 however much of the
    // 10000 lines is left.
    EXPECT_EQ(db.write_db([&](std::string_view) { return ++pieces, false; }), 0);
    EXPECT_EQ(pieces, 1);
}

TEST_F(texts, the_dump_reads_back_the_same)
{
    fill();
    // A line that goes on behind a backslash is one record, in the dump as in the listing.
    define_all({{"banner <t>", R"(remainder <t> "T"; attribute store-multiline)"}});
    run({"banner one \\\n  two \\\nend"});
    db.add_command(fq("banner one \\\n  two \\\nend").c_str(), "!! a \\\n!! b", 0);
    // A value may end in a backslash, and blanks, and the next line may be a comment.
    db.add_command(fq("endpoint far\\ ").c_str(), "!! ends in a backslash\\", 0);
    db.add_command(fq("hostname h\\").c_str(), "", 0);
    std::string dump;
    db.write_fq_db([&](std::string_view piece) { return dump += piece, true; });
    // What follows "end" must be ignored: if "vlan 99" were loaded, the listings would differ.
    root.write("/tmp/dump", dump + "end\n" + fq("vlan 99") + "\n");
    EXPECT_EQ(copy.load_file("/tmp/dump"), 1);
    EXPECT_EQ(listing_of(copy), listing_of(db));
    EXPECT_EQ(copy.load_file("/tmp/missing"), 0);
}

TEST_F(texts, a_line_with_a_line_feed_of_its_own_stores_no_record_from_any_sender)
{
    // Stored as it is, the value would show up in the listing as a second command, "hostname
    // evil". In the next line the damage is in the child, so the mode "vlan 3" is stored and
    // counted, and its name is not.
    EXPECT_EQ(db.add_command(fq("endpoint inj\nhostname evil").c_str(), nullptr, 0), 0);
    EXPECT_EQ(db.add_command(fq("vlan 3|name a\nhostname evil").c_str(), nullptr, 0), 1);
    EXPECT_EQ(listing_of(db), "!\nvlan 3\n");
}

TEST_F(texts, the_listing_replays_to_the_same_and_its_trace_keeps_no_password)
{
    fill();
    define_all({{"token <t>", R"(string <t> "Token"; obfuscate-log <t>)"}});
    run({"token hunter"});
    // A value may end in a backslash, and blanks.
    db.add_command(fq("endpoint far\\ ").c_str(), "", 0);
    // The listing alone holds the secret encrypted, so clear passwords are added, one behind a
    // misspelt command, to give the trace something to hide. The line after "end" must not be
    // read.
    root.write("/tmp/config", listing_of(db) + "secret hunter\nsecert hunter\nend\nvlan 99\n");
    // The misspelt line is refused, which fails the load.
    EXPECT_EQ(replay("/tmp/config"), 0);
    // The refused line fails the load, yet the database counts as loaded and holds all the good
    // lines.
    EXPECT_TRUE(copy.is_loaded());
    EXPECT_EQ(listing_of(copy), listing_of(db));
    EXPECT_THAT(root.read("/tmp/wpx_logfile"),
                AllOf(HasSubstr("name x"), Not(HasSubstr("hunter"))));
}

TEST_F(texts, a_refused_line_takes_its_block_its_comments_and_continuations_along)
{
    define_all({{"tag <t>", R"(remainder <t> "T")", "/exec/configure/vlan"}});
    root.write("/tmp/config", "vlan 1\n name x\n  bogus 2\n   name stray\n!! for stray\n"
                              "   tag a \\\nhostname evil\n name y\nvlan 2\nbogus 3\n!\n"
                              " !! for a line of bogus\n name stray\nhostname h\n");
    EXPECT_EQ(replay("/tmp/config"), 0);
    EXPECT_EQ(listing_of(copy), "!\nhostname h\nvlan 1\n name y\n!\nvlan 2\n");
    // Nobody reads this but the log, which gets no more of a line than its first word.
    for (const char* report :
         {"/tmp/config:3: invalid command, not applied: bogus",
          ":4: invalid command, not applied: name", ":6: invalid command, not applied: tag",
          "/tmp/config:10:", "/tmp/config:13:"})
        EXPECT_TRUE(history_has(report)) << report;
    // What goes on from a line is named with it.
    EXPECT_FALSE(history_has("/tmp/config:7:"));
    // A comment that falls with its block is dropped without a report.
    EXPECT_FALSE(history_has("/tmp/config:5:"));
    EXPECT_FALSE(history_has("stray"));
}

TEST_F(texts, the_trace_does_not_follow_a_link)
{
    root.write("/tmp/config", "hostname h\n");
    root.write("/tmp/victim", "precious");
    // The link's target is relative, so it leads to the victim beside it in the test's own /tmp.
    // The load must succeed while the victim stays unchanged.
    ASSERT_EQ(symlink("victim", cli_host_path("/tmp/wpx_logfile").c_str()), 0);
    EXPECT_EQ(replay("/tmp/config"), 1);
    EXPECT_EQ(root.read("/tmp/victim"), "precious");
}

TEST_F(texts, a_vrf_walk_prints_ancestors_only_for_its_lines)
{
    define_all({{"member <vrf-name>", R"(string <vrf-name> "V")", "/exec/configure/vlan"}});
    run({"hostname h", "vlan 1|member red", "vlan 2|member blue"});
    nv_rec_walk_ptrs_c callbacks;
    // Writes depth, element and line without adding a line feed, because the line brings its own.
    callbacks.print_plain = [](void* text, nv_element element, const char* line, int depth) {
        *static_cast<std::string*>(text) +=
            std::to_string(depth) + " " + std::to_string(unsigned(element)) + " " + line;
    };
    const auto walk_for = [&](const char* vrf) {
        std::string text;
        nv_rec_walk_c walk;
        walk.context = &text;
        walk.vrf = vrf;
        walk.pending = &callbacks;
        EXPECT_TRUE(db.get_root().write_acfg(walk));
        return text;
    };
    // "vlan 2" is printed because a line below it names the VRF; "vlan 1" has no such line and is
    // left out.
    EXPECT_EQ(walk_for("blue"), "1 3 vlan 2\n2 3 member blue\n");
    // Lines that name no VRF belong to "default", so both VLANs appear, without their members.
    EXPECT_EQ(walk_for("default"), "1 9 hostname h\n1 3 vlan 1\n1 3 vlan 2\n");
}

} // namespace
