/*
 * Gives the client tests a temporary root and the global session, with helpers that build and read
 * string lists, feed standard input and capture standard output.
 */
#pragma once

#include "cli_tparser/session/clic.h"
#include "platform/system/root.h"
#include "tests/support/temp_root.h"

#include <fcntl.h>
#include <gmock/gmock.h>

/// A session with its programs but without a server.
class client_test_c : public testing::Test {
protected:
    client_test_c() { session.init_base((cli_host_path(CLI_PROGRAM_DIR) + '/').c_str()); }

    static string_array_c list_of(std::initializer_list<const char*> texts)
    {
        string_array_c list;
        for (const char* text : texts)
            list.add(text);
        return list;
    }

    static std::vector<std::string> texts_of(const string_array_c& list)
    {
        return {list.begin(), list.end()};
    }

    /// What `action`, and the programs it runs, write to standard output.
    template <typename Action>
    static std::string output_of(Action action)
    {
        // GoogleTest redirects the file descriptor itself, which is why the output of child
        // processes is caught as well.
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    // Standard input then reads `text` from its start and meets the end of the file after it.
    void give_input(std::string_view text) const
    {
        root.write("/tmp/input", text);
        ASSERT_TRUE(std::freopen(cli_host_path("/tmp/input").c_str(), "r", stdin));
    }

    // Is built before the constructor's body runs, which asks for a path below it.
    temp_root_c root;
    clic_c& session = clic_g;
};
