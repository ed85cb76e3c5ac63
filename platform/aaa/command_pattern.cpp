/*
 * Decides whether a command, together with the modes entered before it, falls under a pattern.
 * Pattern and path are both lists of commands, outermost first, compared level by level: relate
 * takes a finished path, relate_beginning one whose last command is still being typed. The
 * relations are combined with std::min and std::max, so their order in the enum, from unrelated up
 * to covers, must be kept.
 */
#include "platform/aaa/command_pattern.h"

#include <algorithm>
#include <span>

#include <fnmatch.h>
#include <strings.h>

#include "platform/values/fq.h"

namespace {

using words_t = std::span<const std::string>;

// Without FNM_PATHNAME a "*" matches slashes too, so "ethernet*" matches "ethernet1/1".
bool word_matches(const std::string& pattern, const std::string& word)
{
    return fnmatch(pattern.c_str(), word.c_str(), FNM_CASEFOLD) == 0;
}

// Only a final "*" is open; one further forward, as in "show * brief", stands for exactly one
// word.
bool is_open_end(words_t pattern)
{
    return pattern.size() == 1 && pattern[0] == "*";
}

bool is_negated(words_t command)
{
    return !command.empty() && (command[0] == "no" || command[0] == "default");
}

// The open end also matches no words at all: "vlan *" matches a bare "vlan".
bool words_match(words_t pattern, words_t command)
{
    for (; !is_open_end(pattern); pattern = pattern.subspan(1), command = command.subspan(1)) {
        if (pattern.empty() || command.empty())
            return pattern.empty() && command.empty();
        if (!word_matches(pattern[0], command[0]))
            return false;
    }
    return true;
}

bool command_matches(words_t pattern, words_t command)
{
    return words_match(pattern, command) ||
           (is_negated(command) && words_match(pattern, command.subspan(1)));
}

// Help names a value by a text such as "<1-4094>" or "WORD".
bool is_placeholder(const std::string& word)
{
    return word[0] == '<' || (word[0] >= 'A' && word[0] <= 'Z');
}

// The flag `certain` drops once a typed word fits only as an abbreviation or a placeholder.
// Against "show version", a finished "show version" is covers, "sh ver" is leads_to, and "show" is
// leads_to if more follows but unrelated if it ends there.
command_pattern_c::relation_t relate_begun(words_t pattern, words_t typed,
                                           command_pattern_c::ending_t ending)
{
    using enum command_pattern_c::relation_t;
    const bool goes_on = ending == command_pattern_c::goes_on;
    bool certain = true;
    for (; !is_open_end(pattern); pattern = pattern.subspan(1), typed = typed.subspan(1)) {
        if (typed.empty() && pattern.empty())
            return goes_on ? unrelated : certain ? covers : leads_to;
        if (typed.empty())
            return goes_on ? leads_to : unrelated;
        const std::string& word = typed[0];
        // What follows a pipe goes with the command before it.
        if (pattern.empty())
            return word != "|" ? unrelated : certain ? covers : leads_to;
        if (word_matches(pattern[0], word))
            continue;
        // Comparing over the typed word's length accepts it as a prefix, so "sh" may still become
        // "show". A placeholder may stand for a value that the pattern matches, so it cannot rule
        // the pattern out.
        if (!is_placeholder(word) &&
            strncasecmp(pattern[0].c_str(), word.c_str(), word.size()) != 0)
            return unrelated;
        certain = false;
    }
    return certain ? covers : leads_to;
}

} // namespace

command_words_t split_command_words(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    command_words_t words;
    for (size_t start = 0; (start = text.find_first_not_of(blanks, start)) != text.npos;) {
        // For the last word find_first_of gives npos; the length is then larger than what is left,
        // and substr cuts it to the end of the text.
        words.emplace_back(text.substr(start, text.find_first_of(blanks, start) - start));
        start += words.back().size();
    }
    return words;
}

command_path_t command_path_of(std::string_view fq)
{
    command_path_t path;
    if (const auto conf = cli_fq_get_conf(fq)) {
        path.push_back({"configure", "terminal"});
        fq = *conf;
    } else if (fq.starts_with(CLI_FQ_EXEC_ROOT)) {
        fq.remove_prefix(std::string_view(CLI_FQ_EXEC_ROOT).size());
    }
    while (!fq.empty()) {
        const std::string_view element = fq.substr(0, fq.find(CLI_FQ_SEPARATOR));
        if (command_words_t words = split_command_words(element); !words.empty())
            path.push_back(std::move(words));
        // The last element has no separator after it, so the step is limited to what remains.
        fq.remove_prefix(std::min(element.size() + 1, fq.size()));
    }
    return path;
}

// Only a ";" standing as a word of its own divides commands. One at either end, two in a row, or
// no words at all leave an empty command, which is_valid then reports.
command_pattern_c::command_pattern_c(const command_words_t& words) : m_commands(1)
{
    for (const std::string& word : words) {
        if (word == ";")
            m_commands.emplace_back();
        else
            m_commands.back().push_back(word);
    }
}

bool command_pattern_c::is_valid() const
{
    return std::ranges::none_of(m_commands, &command_words_t::empty);
}

command_pattern_c::relation_t command_pattern_c::relate(const command_path_t& path) const
{
    if (path.empty())
        return unrelated;
    // Only the levels that both have are compared. With "configure terminal ; vlan *", the path
    // "configure terminal" gives leads_to, and a command typed inside "vlan 5" gives covers.
    for (size_t i = 0; i < std::min(path.size(), m_commands.size()); i++) {
        // Removing a mode is more than entering it.
        const bool only_entered = i + 1 < m_commands.size();
        if (!(only_entered ? words_match : command_matches)(m_commands[i], path[i]))
            return unrelated;
    }
    return path.size() < m_commands.size() ? leads_to : covers;
}

command_pattern_c::relation_t command_pattern_c::relate_beginning(const command_path_t& path,
                                                                  ending_t ending) const
{
    // The path must hold at least one command, or this subtraction wraps around.
    const size_t last = path.size() - 1;
    for (size_t i = 0; i < std::min(last, m_commands.size()); i++)
        if (!words_match(m_commands[i], path[i]))
            return unrelated;
    // The modes already entered match the whole pattern, so anything typed inside them is covered.
    if (last >= m_commands.size())
        return covers;

    const words_t typed = path[last];
    relation_t relation = relate_begun(m_commands[last], typed, ending);
    // A typed "no" is read both as a word of the pattern and as a prefix to skip, and the stronger
    // result counts. After "no" with more to follow, "vlan *" gives leads_to through the second
    // reading.
    if (is_negated(typed))
        relation = std::max(relation, relate_begun(m_commands[last], typed.subspan(1), ending));
    // When the pattern has deeper commands, a full match here only enters a mode, so the result is
    // held down to leads_to.
    return path.size() < m_commands.size() ? std::min(relation, leads_to) : relation;
}
