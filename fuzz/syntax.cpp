/*
 * Parses a command syntax on its own and, if that works, loads it as a definition and tries the
 * remaining lines on it. The same text is then loaded again with g_merge_in at 0, and a fixed line
 * is matched against what is left.
 */
#include "fuzz/fuzz_target.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/grammar/definition_state.h"
#include "fuzz/server_snapshot.h"
#include "tests/support/definitions_fixture.h"

namespace {

struct grammar_t : definitions_fixture_c {
    grammar_t() { define("a b [c] | no a b"); }

    // Members are built before the constructor's body runs, so the snapshot holds the state from
    // before define().
    server_snapshot_c fresh;
};

} // namespace

/// The syntax comes first, then lines to try on it.
void fuzz(std::string_view input)
{
    const std::string syntax = take_until(input, '\n');
    parse_tree_c alone;
    if (!alone.parse_syntax(syntax.c_str()))
        return;

    static grammar_t grammar;
    const std::string file = grammar.fresh.restore();
    // A syntax that mentions <n> needs a directive to define it.
    const char* directives = syntax.find("<n>") != syntax.npos ? R"(integer <n> "N")" : "";
    const std::string text = grammar.definition(syntax, directives);
    grammar.try_load(text, file);
    while (!input.empty()) {
        const std::string line = take_until(input, '\n');
        grammar.match(line);
        grammar.help(line);
    }

    const scoped_value_c removing(g_merge_in, 0);
    grammar.try_load(text, file);
    grammar.match("a b c");
}
