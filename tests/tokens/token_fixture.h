#pragma once

#include "tests/support/definitions_fixture.h"

#include <gmock/gmock.h>
#include <map>

/// Takes one token from the text of its directive through words and help. A token is written as its
/// directive without label and help text: "integer 1 100" has the help text "Value".
class token_test_c : public testing::Test, public definitions_fixture_c {
protected:
    struct case_t {
        std::string word;
        std::string expected;
    };
    using cases_t = std::initializer_list<case_t>;

    /// Expects of each word the text of its value, or else "@CARET" and the message, if any; a lone
    /// "@" for a refusal that records nothing. Every value must parse back from its text.
    void expect_words(const std::string& token, cases_t cases);
    /// Expects of each unfinished word the names that help lists, joined by two blanks.
    void expect_help(const std::string& token, cases_t cases);

    /// What `expect_words` compares, for a whole line. The caret counts from `start`.
    std::string outcome(const std::string& line, size_t start = 0);
    /// The TLV of a word that must be accepted.
    tlv_c value_of(const std::string& token, const std::string& word);
    /// Its bytes in hexadecimal.
    std::string bytes_of(const std::string& token, const std::string& word);
    /// The help text of a candidate of the last request.
    std::string help_text(std::string_view name) const;

    /// The start of a line for the command "KEYWORD <v> [next]" with that token.
    std::string line_for(const std::string& token);

private:
    std::map<std::string, std::string> m_lines;
};
