// A database over a small grammar.
#pragma once

#include "cli_private/running_config/cli_nv_db.h"
#include "platform/values/fq.h"
#include "tests/support/definitions_fixture.h"

#include <gmock/gmock.h>

class db_fixture_c : public testing::Test, public definitions_fixture_c {
protected:
    db_fixture_c();

    /// Defines commands of configuration mode, or of `mode`, in one file.
    struct command_t {
        const char* syntax;
        const char* directives = "";
        const char* mode = mode_path::configure;
    };
    void define_all(std::initializer_list<command_t> commands, const char* heading = "");

    /// The configuration part of "mode line|command".
    static std::string fq(std::string path);
    /// Records executed commands, with their passwords encrypted.
    void run(const std::vector<const char*>& paths);

    static std::string listing_of(nv_db_c& database, const char* from = nullptr,
                                  unsigned masked = 0);
    /// The listing without its separators, its lines joined by "; ".
    std::string lines(unsigned masked = 0);

    nv_db_c db;
};
