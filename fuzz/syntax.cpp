#include "fuzz/fuzz_target.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/grammar/definition_state.h"
#include "tests/support/definitions_fixture.h"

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
    const std::string text = grammar.definition(syntax, directives);
    grammar.try_load(text, "fuzzed.cli");
    while (!input.empty()) {
        const std::string line = take_until(input, '\n');
        grammar.match(line);
        grammar.help(line);
    }

    const scoped_value_c removing(g_merge_in, 0);
    grammar.try_load(text, "fuzzed.cli");
    grammar.match("a b c");
}
