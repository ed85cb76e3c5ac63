#pragma once

#include "cli_tirel/interfaces/interface_table.h"
#include "tests/support/definitions_fixture.h"

#include <gtest/gtest.h>

/// Pairs of a text and what is expected of it.
using cases_t = std::initializer_list<std::pair<std::string, std::string>>;

inline void install_built_in_table()
{
    interface_table_entry_* table = nullptr;
    const int count = tirel_get_static_interface_table(&table);
    tirel_set_interface_table(table, count);
}

inline std::string names_of(const help_label_ptrs_c& labels)
{
    std::string names;
    for (const help_label_c* label : labels)
        names.append(names.empty() ? "" : " ").append(label->name);
    return names;
}

/// Commands of the form "NAME <v> [brief]", on a switch with the default inventory.
class token_test_c : public testing::Test, protected definitions_fixture_c {
protected:
    token_test_c() { tirel_install_platform_interface_table(); }

    void command(const std::string& name, const std::string& type, const std::string& options = "")
    {
        define("[no] " + name + " <v> [brief]", type + " <v> \"Value\" " + options);
    }

    /// The value as text, or "^CARET message".
    std::string outcome(const std::string& line)
    {
        if (match(line))
            return arg("<v>");
        return "^" + std::to_string(caret()) + (error().empty() ? "" : " " + error());
    }

    void expect_outcomes(cases_t cases)
    {
        for (const auto& [line, expected] : cases)
            EXPECT_EQ(outcome(line), expected) << line;
    }

    void expect_help(cases_t cases)
    {
        for (const auto& [line, expected] : cases) {
            help(line);
            labels.sort();
            EXPECT_EQ(names_of(labels), expected) << line;
        }
    }
};
