/*
 * Loads a small grammar of host names, VLANs and access lists and opens a database over it, for
 * tests to record commands in. Tests write paths with bars, which fq() turns into the database's
 * form; run() records them, and lines() folds the resulting listing into one string to compare.
 */
#include "tests/running_config/db_fixture.h"

#include "cli_tirel/interfaces/interface_table.h"
#include "platform/values/text.h"

db_fixture_c::db_fixture_c()
{
    tirel_install_platform_interface_table();
    define("configure terminal", R"(chmode "/exec/configure")");
    define_all(
        {
            {"hostname <name> | no hostname", R"(string <name> "Name")"},
            {"[no] vlan <id>", R"(vlan <id> "Id"; key <id>; chmode "/exec/configure/vlan")"},
            {"name <name> | no name", R"(string <name> "Name")", "/exec/configure/vlan"},
            {"[no] access-list <list>",
             R"(string <list> "Name"; key <list>; chmode "/exec/configure/access-list")"},
            {"[no] permit <n>", R"(integer <n> "N"; key <n>)", "/exec/configure/access-list"},
        },
        "component demo; nvgen_index 10;\n");
    EXPECT_TRUE(db.init(&server));
}

void db_fixture_c::define_all(std::initializer_list<command_t> commands, const char* heading)
{
    std::string text = heading;
    for (const command_t& command : commands)
        text += definition(command.syntax, command.directives, command.mode);
    load(text);
}

std::string db_fixture_c::fq(std::string path)
{
    // For "vlan 1|name x" the bar becomes a separator and another goes in front, so a path begins
    // with one.
    std::ranges::replace(path, '|', CLI_FQ_SEPARATOR);
    return CLI_FQ_SEPARATOR + path;
}

void db_fixture_c::run(const std::vector<const char*>& paths)
{
    for (const char* path : paths)
        db.handle_single_cmd(fq(path).c_str(), nullptr, 1, 0, 0);
}

std::string db_fixture_c::listing_of(nv_db_c& database, const char* from, unsigned masked)
{
    std::string text;
    // The comma expression appends the piece and then returns true, which asks for the next one;
    // false would stop the listing.
    database.write_db([&](std::string_view piece) { return text += piece, true; }, from, masked);
    return text;
}

std::string db_fixture_c::lines(unsigned masked)
{
    const std::string text = listing_of(db, nullptr, masked);
    std::string joined;
    // Drops the "!" lines and the indentation, so "vlan 1", " name x", "!" become "vlan 1; name
    // x". Tests that care about layout must use listing_of().
    for (const std::string_view line : text_split(text, "\n"))
        if (line != "!")
            joined.append(joined.empty() ? "" : "; ").append(text_trim(line));
    return joined;
}
