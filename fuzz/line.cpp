/*
 * Matches, explains and completes each line of the input against one grammar, which is loaded on
 * the first call and kept for later ones.
 */
#include "fuzz/fuzz_target.h"

#include "cli_tirel/interfaces/interface_table.h"
#include "platform/system/files.h"
#include "tests/support/definitions_fixture.h"

namespace {

struct grammar_t : definitions_fixture_c {
    grammar_t()
    {
        tirel_install_platform_interface_table();
        // An unreadable file makes value() throw, and a failed load throws here, so no input runs
        // against a half-built grammar.
        if (!try_load(cli_read_file(test_data_path("../fuzz/every_token.cli")).value()))
            throw std::runtime_error(errors);
        // Gives each of the two tokens the same three names.
        for (const char* token : {"<class_profile_name>", "<known>"})
            for (const char* name : {"A", "B", "Data"})
                server.dynamic_tokens.add_token_item(token, name, 0, "", nullptr, 0);
    }
};

} // namespace

void fuzz(std::string_view input)
{
    static grammar_t grammar;
    while (!input.empty()) {
        const std::string line = take_until(input, '\n');
        if (grammar.match(line))
            for (const tlv_c* argument : grammar.context())
                argument->to_string();
        grammar.help(line);
        grammar.complete(line);
    }
}
