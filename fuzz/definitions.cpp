#include "fuzz/fuzz_target.h"

#include "tests/support/definitions_fixture.h"

void fuzz(std::string_view input)
{
    definitions_fixture_c grammar;
    grammar.try_load(input);
    grammar.help("");
    grammar.help("", mode_path::configure);
}
