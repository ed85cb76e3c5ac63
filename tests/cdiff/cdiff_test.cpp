/*
 * Runs cdiff on pairs of configuration texts and checks the commands it prints together with its
 * exit status, which is 0 for a difference, 1 for none and 2 for trouble. The first test pins the
 * exact output for small texts. The last one applies the output for random configurations to a
 * device and compares what the device then runs. Both rest on the fixture's device, whose
 * definitions are widened by commands with further attributes, so the texts may use commands such
 * as lookup, flow and step.
 */
#include "platform/system/root.h"
#include "tests/support/definitions_fixture.h"
#include "tests/support/test_switch.h"

#include <gmock/gmock.h>

#include <random>

namespace {

/// Commands with the attributes that the demo's own lack.
std::string more_definitions()
{
    std::string text = "component demo;\n";
    // Each pair holds a syntax and the directives that go with it. The tables below count on these
    // attributes: dont-sort on step, for example, is what makes the order of the step lines
    // matter.
    const std::pair<const char*, const char*> commands[] = {
        {"[no] lookup", "attribute default-on"},
        {"[no | default] flow", "attribute tri-state"},
        {"[no] servers <n> +", R"(integer <n> "N"; additive <n>)"},
        {"[no] route <n> [metric <m>]", R"(integer <n> "N"; integer <m> "M"; key <n>)"},
        {"[no] step <n>", R"(integer <n> "N"; key <n>; attribute dont-sort)"},
        {"[no] remark <n>", R"(integer <n> "N"; key <n>; attribute allow-duplicate dont-sort)"},
        {"[no] banner <t>", R"(remainder <t> "T"; attribute store-multiline)"},
    };
    // Every command goes into the configure mode, so the compared texts can use it at their top
    // level.
    for (const auto& [syntax, directives] : commands)
        text += definitions_fixture_c::definition(syntax, directives, mode_path::configure);
    return text;
}

// GoogleTest builds a new fixture for each test, so a test starts with a device of its own and not
// with what another test configured.
class cdiff : public testing::Test {
protected:
    // Writes both texts as files and runs cdiff on them, `from` first. Each call overwrites the
    // files of the one before.
    program_result_t compare(std::string_view from, std::string_view to,
                             std::vector<std::string> options = {})
    {
        device.write("/tmp/from", from);
        device.write("/tmp/to", to);
        // The program and the two paths go in front of the caller's options, so {"-desc", "old",
        // "new"} becomes cdiff, from, to, -desc, old, new. The device takes a path as seen inside
        // its root, while a program needs the one on the host.
        options.insert(options.begin(),
                       {"cdiff", cli_host_path("/tmp/from"), cli_host_path("/tmp/to")});
        return run_program(options);
    }

    test_switch_c device{more_definitions()};
};

// Each row gives two texts and the exact output. From vlans 5 and 6 to 5 and 7, the removal of
// vlan 6 comes first, then vlan 5 loses its name, then vlan 7 is made. Where order counts, a new
// entry in front costs more: step 0 before steps 1 to 3 takes all three out and enters four, while
// dropping step 2 needs one line.
TEST_F(cdiff, writes_the_least_that_changes_the_configuration)
{
    const struct {
        const char *from, *to, *commands;
    } cases[] = {
        {"!\nhostname a\nvlan 5\n name x\nend\n", "vlan 5\n   name x\n!\nhostname a\n", ""},
        {"hostname a\n", "hostname b\n", "hostname b\n"},
        {"no lookup\nno flow\nusername u password 5 $5$a$b\n", "",
         "default flow\nlookup\nno username u\n"},
        {"vlan 5\n name x\nvlan 6\n name y\n", "vlan 5\nvlan 7\n",
         "no vlan 6\nvlan 5\n no name x\n exit\nvlan 7\n exit\n"},
        {"step 1\nstep 2\nstep 3\n", "step 1\nstep 3\n", "no step 2\n"},
        {"step 1\nstep 2\nstep 3\n", "step 0\nstep 1\nstep 2\nstep 3\n",
         "no step 3\nno step 2\nno step 1\nstep 0\nstep 1\nstep 2\nstep 3\n"},
        {"interface ethernet1/1\n ip address 10.0.0.1/8\n",
         "interface ethernet1/1\n switchport\n switchport access vlan 5\n",
         "interface ethernet1/1\n no ip address 10.0.0.1/8\n switchport\n switchport access vlan "
         "5\n exit\n"},
        {"vlan 5\nname x\n", "vlan 6\nname x\n", "no vlan 5\nvlan 6\n name x\n exit\n"},
        {"", "vlan 5\n unheard of\n", "vlan 5\n unheard of\n exit\n"},
        // What stands below a line that no definition knows was meant for its mode.
        {"hostname a\n",
         "hostname a\nvlan 5\n unheard of\n  name x\n name y\nrouter r\n hostname b\n",
         "vlan 5\n name y\n unheard of\n  name x\n exit\nrouter r\n hostname b\n"},
        // Its block ends with a value that the blank behind its backslash ends.
        {"", "router r\n description x\\ \nhostname b\n",
         "hostname b\nrouter r\n description x\\ \n"},
        // A blank line ends what goes on behind a backslash, and the backslash with it, as the
        // shell that runs the difference takes it.
        {"", "router r \\\n\n name x\nrouter s\n name y \\\n\n name z\n",
         "router r \n name x\nrouter s\n name y \n name z\n"},
        {"banner a \\\n  b\n", "banner a \\\n  b\n", ""},
        {"", "banner a \\\n  b\nvlan 5\nname x\n", "vlan 5\n name x\n exit\nbanner a \\\n  b\n"},
        {"banner a \\\n  b\n", "vlan 5\n banner a \\\n  c\n", "vlan 5\n exit\nbanner a \\\n  c\n"},
        // The blank behind a backslash that ends a line keeps it from going on; it is read off, and
        // written again.
        {"access-list a\\ \n permit 10.1.0.0/16\n", "access-list a\\ \n permit 10.2.0.0/16\n",
         "access-list a\\ \n no permit 10.1.0.0/16\n permit 10.2.0.0/16\n exit\n"},
        {"interface loopback1\n description far\\ \n",
         "interface loopback1\n description far\\  \n",
         "interface loopback1\n description far\\  \n exit\n"},
        {"interface loopback1\n description two  \n", "interface loopback1\n description two\n",
         "interface loopback1\n description two\n exit\n"},
        // A line entered again without a comment would keep the one it has.
        {"!! about a\nhostname a\nvlan 5\n !! two\n !! lines\n name x\n",
         "hostname a\nvlan 5\n name x\n",
         "! (no comment)\nhostname a\nvlan 5\n ! (no comment)\n name x\n exit\n"},
        {"!! about a\nhostname a\n", "hostname b\n", "! (no comment)\nhostname b\n"},
        {"!! about a\nhostname a\n", "!! about b\nhostname a\n", "!! about b\nhostname a\n"},
        // Nothing goes on beyond the end of the text; a carriage return ends a line as a newline
        // does.
        {"", "banner a \\", "banner a \n"},
        {"hostname a\r\nbanner a \\\r\n  b\r\n", "hostname a\nbanner a \\\n  b\n", ""},
    };
    for (const auto& [from, to, commands] : cases) {
        const program_result_t result = compare(from, to);
        EXPECT_EQ(result.output, commands) << from << result.errors;
        // An empty expectation stands for equal configurations and so for status 1; with any
        // command to print the status is 0.
        EXPECT_EQ(result.status, *commands ? 0 : 1) << from;
    }
    EXPECT_EQ(compare("", "hostname b\n", {"-desc", "old", "new"}).output,
              "! Changes from old to new\nhostname b\n");
}

// Statuses 0 and 1 both report a finished comparison, so a failure has to give 2: here for a file
// that does not exist, for -desc without its two names, and for a root without a server.
TEST_F(cdiff, trouble_passes_for_neither_result)
{
    EXPECT_EQ(run_program({"cdiff", cli_host_path("/tmp/missing"), "/dev/null"}).status, 2);
    EXPECT_EQ(compare("", "", {"-desc"}).status, 2);
    // From here on the programs see a new root in which no server runs. Even two equal files then
    // give 2, where they would otherwise give 1.
    const temp_root_c without_server;
    EXPECT_EQ(run_program({"cdiff", "/dev/null", "/dev/null"}).status, 2);
}

/// A few changes to whatever the configuration is; "#" stands for a small number.
std::string random_changes(std::mt19937& random)
{
    // "[no ]" marks a place where "no " may stand. A template may hold that mark once at most,
    // because the loop below replaces just the first.
    constexpr const char* changes[] = {
        "hostname h#",
        "no hostname",
        "[no ]lookup",
        "[no ]flow",
        "default flow",
        "[no ]servers #",
        "route # metric #",
        "[no ]route #",
        "[no ]step #",
        "[no ]remark #",
        "[no ]vlan 1#",
        "vlan 1#\n[no ]name n#\nexit",
        "no access-list a#",
        "access-list a1\n[no ]permit 10.#.0.0/16\ndeny 10.#.0.0/16\nexit",
        "[no ]interface loopback#",
        "interface loopback#\n[no ]description d#\nexit",
        "interface ethernet1/1\nno switchport\nip address 10.0.0.#/8\n[no ]shutdown\nexit",
        "interface ethernet1/1\nswitchport\nswitchport access vlan 1#\nexit",
    };
    std::string text;
    // Gives 1 to 14 changes.
    for (unsigned count = 1 + random() % 14; count > 0; count--) {
        std::string change = changes[random() % std::size(changes)];
        // Each "#" gets a digit of its own from 1 to 4, so "route # metric #" can become "route 2
        // metric 4". With so few values, later changes often meet entries that earlier ones made.
        for (size_t at; (at = change.find('#')) != change.npos;)
            change[at] = static_cast<char>('1' + random() % 4);
        // The mark vanishes in two cases of three and becomes "no " in the third.
        if (const size_t at = change.find("[no ]"); at != change.npos)
            change.replace(at, 5, random() % 3 ? "" : "no ");
        text += change + "\n";
    }
    return text;
}

TEST_F(cdiff, applying_the_difference_of_a_and_b_to_a_gives_b)
{
    // The standard fixes the numbers that mt19937 gives for a seed, so a failing round comes back
    // on the next run.
    std::mt19937 random(20);
    std::vector<std::string> earlier{device.running_config()};
    for (int round = 0; round < 25; round++) {
        // The status does not matter here, since `a` is read back from the device and so is a
        // configuration it really holds.
        device.configure(random_changes(random));
        const std::string a = earlier.emplace_back(device.running_config());
        // `a` is already in the list when `b` is drawn, so both can be the same text. That round
        // checks the empty difference and status 1.
        const std::string b = earlier[random() % earlier.size()];

        const program_result_t difference = compare(a, b);
        SCOPED_TRACE("from\n" + a + "to\n" + b + "by\n" + difference.output);
        ASSERT_EQ(difference.status, a == b ? 1 : 0) << difference.errors;
        const program_result_t applied = device.configure(difference.output);
        ASSERT_EQ(applied.status, 0) << applied.output << applied.errors;
        ASSERT_EQ(device.running_config(), b);

        // The way back is checked too, and it leaves the device at `a`, from which the next round
        // goes on.
        ASSERT_EQ(device.configure(compare(b, a).output).status, 0);
        ASSERT_EQ(device.running_config(), a);
    }
    // A shorter text at the end would mean that the rounds had compared next to nothing.
    EXPECT_GT(earlier.back().size(), 200u);
}

} // namespace
