// The command patterns of the rules file.
//
// A pattern is one or more commands joined by " ; ", outermost mode first:
// "configure terminal ; vlan *". Each word is a shell wildcard, matched without regard to case;
// a last word "*" stands for any number of words. A command's "no" and "default" forms match too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using command_words_t = std::vector<std::string>;
// A command after the lines that entered its modes.
using command_path_t = std::vector<command_words_t>;

command_words_t split_command_words(std::string_view text);

// The path of an fq in its full form; configuration mode is entered by "configure terminal".
command_path_t command_path_of(std::string_view fq);

class command_pattern_c {
public:
    enum relation_t {
        unrelated,
        leads_to, // the command enters a mode that the pattern goes on in
        covers,   // the command matches, or lies in a mode that does
    };

    explicit command_pattern_c(const command_words_t& words);

    // False for a pattern with an empty command.
    bool is_valid() const;

    relation_t relate(const command_path_t& path) const;

    // How a command that is only begun goes on.
    enum ending_t {
        ends_here, // its words so far are the whole command
        goes_on,   // at least one more word follows
    };

    // As relate, for a last command that is only begun, whose words but the last may be
    // abbreviated: `covers` when every way to go on is covered, `leads_to` when some may be.
    relation_t relate_beginning(const command_path_t& path, ending_t ending) const;

private:
    command_path_t m_commands;
};
