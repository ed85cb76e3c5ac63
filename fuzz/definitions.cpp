/*
 * Loads each input as a definition file into a freshly restored server state, then asks the
 * grammar for help.
 */
#include "fuzz/fuzz_target.h"

#include "fuzz/server_snapshot.h"
#include "tests/support/definitions_fixture.h"

namespace {

struct grammar_t : definitions_fixture_c {
    server_snapshot_c fresh;
};

} // namespace

void fuzz(std::string_view input)
{
    static grammar_t grammar;
    grammar.try_load(input, grammar.fresh.restore());
    grammar.help("");
    grammar.help("", mode_path::configure);
}
