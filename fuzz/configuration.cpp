/*
 * Compares two configurations from one input, then loads the first into a database as a file and
 * runs the lines of the second on it as commands, before writing the database out in two forms.
 * The grammar is built once and shared by all inputs, while the database is new each time.
 */
#include "fuzz/fuzz_target.h"

#include "cli_private/running_config/cli_nv_db.h"
#include "cli_tirel/interfaces/interface_table.h"
#include "programs/cdiff/difference.h"
#include "tests/support/definitions_fixture.h"

#include <cstdlib>

namespace {

struct grammar_t : definitions_fixture_c {
    grammar_t()
    {
        tirel_install_platform_interface_table();
        for (const char* file : {"global.cli", "session.cli", "demo.cli"})
            load_shipped(file);
    }
};

} // namespace

/// Two configurations, with a form feed between them. The first is also read as a dump.
void fuzz(std::string_view input)
{
    static grammar_t grammar;
    const std::string from = take_until(input, '\f');

    config_difference(grammar.server, from, input);
    // A configuration must not differ from itself, whatever it holds.
    if (!config_difference(grammar.server, from, from).empty())
        std::abort();

    nv_db_c db;
    if (!db.init(&grammar.server))
        std::abort();
    grammar.root.write("/tmp/dump", from);
    db.load_file("/tmp/dump");
    while (!input.empty())
        db.handle_single_cmd(take_until(input, '\n').c_str(), nullptr, 0, 0, 0);
    const auto discard = [](std::string_view) { return true; };
    db.write_db(discard);
    db.write_fq_db(discard);
}
