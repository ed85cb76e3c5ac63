#include "fuzz/fuzz_target.h"

#include "tests/support/definitions_fixture.h"

#include <algorithm>

/// The syntax comes first, then lines to try on it.
void fuzz(std::string_view input)
{
    const std::string syntax = take_until(input, '\n');
    parse_tree_c alone;
    if (!alone.parse_syntax(syntax.c_str()))
        return;

    definitions_fixture_c grammar;
    grammar.define("a b [c] | no a b");
    const char* directives = syntax.find("<n>") != syntax.npos ? R"(integer <n> "N")" : "";
    grammar.try_load(grammar.definition(syntax, directives), "fuzzed.cli");
    while (!input.empty()) {
        const std::string line = take_until(input, '\n');
        grammar.match(line);
        grammar.help(line);
    }

    grammar.match("a b c");
}
