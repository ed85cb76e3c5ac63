/*
 * Checks what the database keeps when commands are recorded: which lines are stored, replaced or
 * removed, how they are sorted, how passwords are encrypted, and how long a record in use
 * survives. Most tests define further commands on top of the fixture's grammar, record lines with
 * run() and compare lines(), the listing folded into one string. Others use add_command() and the
 * delete calls, or hold a record by its reference count, which they must give back.
 */
#include "platform/aaa/password.h"
#include "tests/running_config/db_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class updates : public db_fixture_c {};

TEST_F(updates, a_commands_form_and_attributes_decide_what_is_stored)
{
    define_all({
        {"[no] lookup", "attribute default-on"},
        {"[no | default] flow", "attribute tri-state"},
        {"mtu <n>", R"(integer <n> "N" default 1500)"},
        {"speed <n>", R"(integer <n> "N" default 10; attribute store-default)"},
        {"[no] pinned", "attribute always-add"},
        {"flush", "attribute dont-store"},
        {"[no] remark <n>", R"(integer <n> "N"; attribute allow-duplicate)"},
        {"[no] servers <n> +", R"(integer <n> "N"; additive <n>)"},
        {"[no] addm <v>", R"(vlan-mrange <v> "V"; additive <v>)"},
        {"[no] hexes <h>", R"(hex-mrange <h> "H"; additive <h>)"},
        {"[no] members <i>", R"(interface-mrange <i> "I"; additive <i>)"},
        {"[no] spans <n> +", R"(integer-mrange <n> "N"; additive <n>)"},
    });
    // Each case gives the lines to record and the listing they leave. "mtu 1500" is the default
    // and so removes "mtu 9000", while "speed 10", a default too, is kept for its store-default.
    // "no flow" is stored because a tri-state command has a third form, "default flow", to clear
    // it. After remarks 1, 2 and 3, "no remark 1" takes away the last one, not the one it names.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"hostname a", "hostname b"}, "hostname b"},
        {{"hostname a", "no hostname"}, ""},
        {{"vlan 10|name x", "vlan 9"}, "vlan 9; vlan 10; name x"},
        {{"vlan 10|name x", "no vlan 10", "vlan 10"}, "vlan 10"},
        {{"no lookup"}, "no lookup"},
        {{"no lookup", "lookup"}, ""},
        {{"flow", "no flow"}, "no flow"},
        {{"no flow", "default flow"}, ""},
        {{"mtu 9000", "mtu 1500"}, ""},
        {{"speed 10"}, "speed 10"},
        {{"no pinned", "flush", "nonsense"}, "no pinned"},
        {{"remark 1", "remark 2", "remark 3", "no remark 1"}, "remark 1; remark 2"},
        {{"servers 3 1", "servers 1 2", "no servers 3"}, "servers 1 2"},
        {{"servers 3 1", "no servers 1 3"}, ""},
        // A list that the syntax takes once holds the members of every line.
        {{"addm 10", "addm 20-22"}, "addm 10,20-22"},
        {{"addm 20-22", "addm 5", "addm 23,6", "addm 21"}, "addm 5-6,20-23"},
        {{"addm 10,20-22", "no addm 21"}, "addm 10,20,22"},
        {{"addm 10,20-22", "no addm 10,20-22"}, ""},
        {{"hexes 0x1", "hexes 0x3-0x4", "no hexes 0x4"}, "hexes 0x1,0x3"},
        {{"members ethernet1/1", "members ethernet1/2-3", "no members ethernet1/3"},
         "members ethernet1/1-2"},
        // Where it may repeat the argument, a line's values follow as words of their own.
        {{"spans 1-3", "spans 5"}, "spans 1-3 5"},
        {{"spans 1-3 5", "no spans 2"}, "spans 1,3 5"},
        {{"access-list a|permit 9", "access-list a|permit 2", "access-list a|permit 9"},
         "access-list a; permit 9; permit 2"},
    };
    for (const auto& [commands, expected] : cases) {
        // The cases share one database, so each has to start by emptying it.
        db.get_root().del_children(nullptr);
        run(commands);
        EXPECT_EQ(lines(), expected) << *commands.begin();
    }
}

TEST_F(updates, keys_sort_by_value_over_their_whole_range)
{
    define_all({
        {"offset <n>", R"(integer <n> "N" -2147483647 2147483647; key <n>)"},
        {"label <n>", R"(uinteger <n> "N"; key <n>)"},
        {"peer <a>", R"(ipaddr <a> "A"; key <a>)"},
    });
    run({"peer 10.0.0.1", "peer 9.0.0.2", "label 4000000000", "label 5", "offset 2147483647",
         "offset -2147483647", "label 5"});
    EXPECT_EQ(lines(), "offset -2147483647; offset 2147483647; label 5; label 4000000000; "
                       "peer 9.0.0.2; peer 10.0.0.1");
}

TEST_F(updates, commands_at_the_same_place_of_two_files_do_not_replace_each_other)
{
    // Both commands are the first of their file, so a record identified by that place alone would
    // let "two" replace "one".
    define_all({{"one", "attribute can-no"}}, "component demo;\n");
    define_all({{"two", "attribute can-no"}}, "component demo;\n");
    run({"one", "two"});
    EXPECT_EQ(lines(), "one; two");
}

TEST_F(updates, unsorted_lines_keep_their_order_around_a_sorted_command)
{
    define_all({
        {"first <n>", R"(integer <n> "N"; key <n>; attribute dont-sort)"},
        {"middle", "attribute can-no"},
        {"last <n>", R"(integer <n> "N"; key <n>; attribute dont-sort)"},
    });
    run({"last 1", "middle", "first 2", "last 3", "first 4"});
    // Where "middle" lands is left open, so it is cut out before comparing. The added "; " lets
    // the search find it even as the last line, and 8 is the length of "middle; ".
    std::string text = lines() + "; ";
    text.erase(text.find("middle; "), 8);
    EXPECT_EQ(text, "last 1; first 2; last 3; first 4; ");
}

TEST_F(updates, the_order_sensitive_option_keeps_arrival)
{
    db.set_load_file_order_sensitive_option(1);
    run({"vlan 5", "hostname a", "vlan 2", "hostname b"});
    // "vlan 5" stays before "vlan 2", and "hostname b" takes over the place of "hostname a"
    // instead of going to the end.
    EXPECT_EQ(lines(), "vlan 5; hostname b; vlan 2");
}

TEST_F(updates, passwords_are_never_kept_or_logged_in_clear)
{
    define_all({
        {"[no] secret <p>", R"(password <p> "P" reversible; key <p>)"},
        {"login <p>", R"(password <p> "P")"},
    });
    // The password is the key of "secret", so repeating "secret hunter" adds nothing and two
    // secrets remain. "bad hunter" is no command, but its text must stay out of the history as
    // well.
    run({"secret hunter", "secret hunter2", "secret hunter", "login hunter", "bad hunter"});
    EXPECT_THAT(lines(), Not(HasSubstr("hunter")));
    EXPECT_FALSE(history_has("hunter"));
    // With masking on, type and password are both shown as placeholders.
    EXPECT_EQ(lines(1),
              "secret <type> <password>; secret <type> <password>; login <type> <password>");

    // The negation gives the password in clear and still has to find the encrypted record;
    // "hunter2", which merely starts the same, must stay.
    run({"no secret hunter"});
    EXPECT_THAT(lines(),
                testing::StartsWith("secret 3 " + *dreft_crypt("hunter2") + "; login 5 $"));

    // Unlike run(), these calls leave the passwords in clear, which gives crypt_db() something to
    // encrypt.
    db.add_command(fq("secret typed").c_str(), nullptr, 0);
    db.add_command(fq("login typed").c_str(), nullptr, 0);
    EXPECT_EQ(db.crypt_db(), 1);
    EXPECT_THAT(lines(), Not(HasSubstr("typed")));
    // The record can still be looked up by the clear password after it has been encrypted.
    EXPECT_NE(db.find_single_cmd(fq("secret typed").c_str()), nullptr);

    // Without a usable key the new password must still not appear in clear.
    root.write(DREFT_KEY_FILE, "damaged");
    run({"secret hunter3"});
    EXPECT_THAT(lines(), Not(HasSubstr("hunter")));
}

TEST_F(updates, a_referenced_record_outlives_its_removal)
{
    run({"vlan 1|name x", "vlan 2"});
    nv_rec_c* const name = db.find_single_cmd(fq("vlan 1|name x").c_str());
    nv_rec_c* const vlan = db.find_single_cmd(fq("vlan 2").c_str());
    name->refcount_incr();
    vlan->refcount_incr();
    run({"no vlan 1", "no vlan 2"});
    // "vlan 2" stays listed while it is referenced. "name x" went from the listing with its mode,
    // but the reference keeps its text readable.
    EXPECT_EQ(lines(), "vlan 2");
    EXPECT_EQ(name->get_cmd_line(), "name x");
    name->refcount_decr();

    // A new line inside the removed mode brings it back to life, so giving up the reference no
    // longer deletes it.
    run({"vlan 2|name again"});
    vlan->refcount_decr();
    EXPECT_EQ(lines(), "vlan 2; name again");

    // Here nothing is entered between removal and release, so the last release takes the record
    // away, together with its child.
    vlan->refcount_incr();
    run({"no vlan 2"});
    vlan->refcount_decr();
    EXPECT_EQ(lines(), "");
}

TEST_F(updates, an_interface_loses_the_lines_of_its_old_layer)
{
    load_shipped("demo.cli");
    run({"interface ethernet1/1|ip address 10.0.0.1/8", "interface ethernet1/1|description up",
         "interface ethernet1/1|switchport", "interface ethernet1/1|switchport access vlan 5"});
    // "switchport" has removed the address, which belongs to the other layer, and left the
    // description, which belongs to neither.
    EXPECT_EQ(lines(),
              "interface ethernet1/1; description up; switchport; switchport access vlan 5");
    run({"interface ethernet1/1|no switchport"});
    EXPECT_EQ(lines(), "interface ethernet1/1; description up");
}

TEST_F(updates, under_an_inheritance_a_negation_is_stored)
{
    run({"vlan 1|name x"});
    // Without the inheritance, "no name" would just delete "name x"; under it, the negation itself
    // has to be kept.
    server.inherit_modes.add_mode(fq("vlan 1").c_str(), 0);
    run({"vlan 1|no name"});
    EXPECT_EQ(lines(), "vlan 1; no name");
    server.inherit_modes.del_mode(fq("vlan 1").c_str(), 0);
    // With the inheritance gone, the stored negation has no more use and is cleared separately.
    db.remove_inherit_noed(fq("vlan 1").c_str(), 1);
    EXPECT_EQ(lines(), "vlan 1");
}

TEST_F(updates, records_are_deleted_by_fq_name_key_and_mode)
{
    // Seven records: four VLANs and three names. Runs of bars lead back out of a mode to the next
    // command.
    EXPECT_EQ(db.add_command(fq("vlan 1|name a|||vlan 2|name b|||vlan 3||vlan 4|name d").c_str(),
                             nullptr, 0),
              7);
    run({"access-list a|permit 1"});
    // Deletes the last command of each path, "name a" and "vlan 3", and leaves "vlan 1", which
    // merely leads to the name.
    EXPECT_EQ(db.del_command(fq("vlan 1|name a|||vlan 3").c_str()), 2);
    EXPECT_EQ(db.del_single_command(fq("vlan 3").c_str()), -1);
    // Takes "name b" along with its VLAN, so that "name d" is the one name left for the delete by
    // name below.
    EXPECT_EQ(db.del_command_name(CLI_FQ_CONFIG_ROOT, "vlan", "<id>", "2"), 1);
    EXPECT_TRUE(db.find_command("name", nullptr, nullptr));
    EXPECT_EQ(db.del_command_name(CLI_FQ_EXEC_ROOT, "name", nullptr, nullptr), 1);
    db.del_mode("/exec/configure/access-list", "<list>", "a");
    EXPECT_EQ(lines(), "vlan 1; vlan 4");
}

TEST_F(updates, rebinding_drops_only_what_no_longer_parses)
{
    run({"vlan 1|name x", "vlan 200|name y"});
    nv_rec_c* const held = db.find_single_cmd(fq("vlan 200|name y").c_str());
    held->refcount_incr();
    // The match is made for its side effect: it fills the context, through which the next line
    // reaches the token of `<id>` and narrows its range to 1 to 100. After that "vlan 200" no
    // longer parses and "vlan 1" still does.
    ASSERT_TRUE(match("vlan 1", mode_path::configure));
    context().find("<id>")->node->data_as<integer_token_data_c>()->set_range(1, 100);

    db.update_cmd_data();
    // The record has left the database with its mode, but the reference keeps its text readable
    // until it is released.
    EXPECT_EQ(held->get_cmd_line(), "name y");
    held->refcount_decr();
    run({"vlan 1|name z"});
    EXPECT_EQ(lines(), "vlan 1; name z");
}

TEST_F(updates, a_record_that_the_shared_store_refuses_is_given_up)
{
    struct refusing_db_c : nv_db_c {
        // A result other than 0 refuses the record, here just for the one host name.
        int flush_updated_entry(nv_rec_c* rec, unsigned) override
        {
            return rec->get_cmd_line() == "hostname refused";
        }
    } store;
    store.init(&server);
    for (const char* line : {"vlan 1", "hostname a", "hostname refused"})
        store.handle_single_cmd(fq(line).c_str(), nullptr, 0, 0, 0);
    // "hostname refused" had replaced "hostname a" before it was refused, so neither is left, and
    // "vlan 1" is untouched.
    EXPECT_EQ(listing_of(store), "!\nvlan 1\n");
}

} // namespace
