// The search reads reach lists in place of walking the graph. Lines typed at random, over random
// grammars and over the shipped commands, find the same with the lists and without them.

#include "cli_private/common/switches.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "platform/values/text.h"
#include "tests/grammar/fixture.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

namespace {

class ReachLists : public grammar_test_c {
protected:
    /// What a user sees of each line, in each mode: the command, its arguments, the result, the
    /// caret and the message; and the help and the completions for the line's last word and for
    /// the next. Once for a user of full privilege, once for one of little, once in verify mode.
    std::vector<std::string> outcomes(const std::vector<std::pair<std::string, std::string>>& lines)
    {
        std::vector<std::string> seen;
        for (const char* pass : {"", "low ", "verify "}) {
            privilege = *pass == 'l' ? 1 : parse_context_c::full_privilege;
            g_cli_verify_mode = *pass == 'v';
            for (const auto& [mode, line] : lines) {
                const std::string found = name_of(line, mode.c_str());
                seen.push_back(pass + mode + ' ' + line + " -> " + found + ": " + words() +
                               text_format(" %d %zu ", context().result, caret()) + error());
                for (const std::string& prefix : {line, line + " "}) {
                    std::string candidates;
                    for (const std::string& candidate : help(prefix, mode.c_str()))
                        candidates += candidate + ' ';
                    for (const std::string& candidate : complete(prefix, mode.c_str()))
                        candidates += '\t' + candidate;
                    seen.push_back(prefix + "? " + candidates);
                }
            }
        }
        privilege = parse_context_c::full_privilege;
        g_cli_verify_mode = 0;
        return seen;
    }

    /// Compares the outcomes of the lines with the lists of every mode and after they are
    /// forgotten.
    void expect_the_walk_of(const std::vector<std::pair<std::string, std::string>>& lines)
    {
        std::vector<pnode_c*> roots;
        collect_roots(modes, roots);
        ASSERT_TRUE(std::ranges::any_of(roots, &pnode_c::reach));
        const std::vector<std::string> with_lists = outcomes(lines);
        for (pnode_c* root : roots)
            root->forget_reach();
        const std::vector<std::string> walked = outcomes(lines);
        ASSERT_EQ(with_lists.size(), walked.size());
        for (std::size_t i = 0; i < with_lists.size(); ++i)
            EXPECT_EQ(with_lists[i], walked[i]);
    }

    static void collect_roots(mode_c& mode, std::vector<pnode_c*>& roots)
    {
        roots.push_back(&mode.get_parse_tree()->root);
        for (mode_c* sub : mode.get_subs())
            collect_roots(*sub, roots);
    }

    std::mt19937 m_random{2026};
};

/// Grammars of keywords that share their first letters, arguments, and every kind of container.
class RandomGrammars : public ReachLists {
protected:
    std::string part(int depth)
    {
        const auto sequence = [&] { return sequence_of(depth + 1); };
        switch (m_random() % (depth > 2 ? 3 : 9)) {
        case 3:
            return '[' + sequence() + ']';
        case 4:
            return '{' + sequence() + " | " + sequence() + '}';
        case 5:
            return '{' + sequence() + " | " + sequence() + "}+";
        case 6:
            return '[' + sequence() + " | " + sequence() + ']';
        case 7:
            return '{' + sequence() + "}+";
        case 8:
            return '[' + sequence() + "] [" + sequence() + ']';
        default:
            return m_random() % 6 == 0 ? "<n>" : m_random() % 8 == 0 ? "<s>" : keyword();
        }
    }

    std::string sequence_of(int depth)
    {
        std::string text = part(depth);
        for (auto more = m_random() % 3; more > 0; --more)
            text += ' ' + part(depth);
        return text;
    }

    std::string keyword() { return keywords[m_random() % std::size(keywords)]; }

    static constexpr const char* keywords[] = {"al", "alp", "alpha", "be",  "beta", "bx",
                                               "c",  "cat", "d",     "dog", "e",    "no"};
};

TEST_F(RandomGrammars, FindWhatTheWalkFinds)
{
    // Hidden words, aliases, xml names, tie-breakers, words that must be typed in full or that
    // ask at run time, and dynamic strings.
    static const char* const directives[] = {
        R"(integer <n> "H" 1 9; string <s> "H")",
        R"(integer <n> "H" 1 9; string <s> "H"; keyword dog "H" alias hound; hidden cat)",
        R"(integer <n> "H" 1 9; string <s> "H" dynamic can-miss; keyword cat "H" xml-name feline;
           keyword alp "H" tiebreaker al)",
        R"(integer <n> "H" 1 9; string <s> "H"; keyword be "H" must-match-completely;
           keyword beta "H" dynamic beta_words)",
    };
    static const char* const strays[] = {"3",      "x", "zz",   "hou",  "hound", "fel",
                                         "feline", ";", "be ;", "\\\n", "a",     "b"};
    // Words of no grammar and keywords without their run-time source complain.
    testing::internal::CaptureStderr();
    for (int grammar = 0; grammar < 12; ++grammar) {
        SCOPED_TRACE(grammar);
        std::set<std::string> syntaxes;
        while (syntaxes.size() < 20)
            syntaxes.insert(keyword() + ' ' + sequence_of(0));
        int loaded = 0;
        for (const std::string& syntax : syntaxes) {
            const std::string text = definition(syntax, directives[m_random() % 4]);
            loaded += try_load("command \"" + syntax + '"' + text.substr(text.find(';')));
        }
        // Some random syntaxes are not commands; the rest are enough.
        EXPECT_GE(loaded, 10);
        std::vector<std::pair<std::string, std::string>> lines;
        for (int i = 0; i < 150; ++i) {
            std::string line;
            for (auto words = m_random() % 8; words > 0; --words)
                line += (line.empty() ? "" : " ") +
                        std::string(m_random() % 5 ? keyword() : strays[m_random() % 12]);
            lines.emplace_back(mode_path::exec, line);
        }
        const auto changed_privileges = [&] {
            std::vector<std::pair<token_data_c*, int>> before;
            pnode_ptrs_c leaves;
            tree().get_all_nodes(leaves);
            for (const pnode_c* leaf : leaves)
                if (leaf->data)
                    before.emplace_back(leaf->data, leaf->data->privilege);
            // Each change takes the first path that fits: which one depends on the order read.
            std::string changed;
            for (int i = 0; i < 40; ++i) {
                parse_context_c context;
                changed += text_format(
                    "%d ", tree().set_command_privilege(context, lines[i].second.c_str(), 3));
            }
            for (auto& [data, level] : before)
                changed += text_format("%d ", std::exchange(data->privilege, level));
            return changed;
        };
        const std::string with_lists = changed_privileges();
        expect_the_walk_of(lines);
        EXPECT_EQ(with_lists, changed_privileges());
        // The next grammar begins afresh.
        tree().root.reset();
    }
    testing::internal::GetCapturedStderr();
}

/// All the shipped definitions.
class ShippedCommands : public ReachLists {
protected:
    void SetUp() override
    {
        for (const auto& file : test_data_files("../definitions", ".cli"))
            load_shipped(file.filename());
    }

    /// A word that the leaf may take, or that it may refuse.
    std::string word_for(const pnode_c& leaf)
    {
        static const char* const samples[] = {"1",  "42",      "abc", "10.1.1.1", "ethernet1/1",
                                              "zz", "\"a b\"", "-1",  "1-3"};
        if (!leaf.is_keyword() || !leaf.data || m_random() % 4 == 0)
            return samples[m_random() % std::size(samples)];
        const std::string keyword = leaf.data_as<keyword_token_data_c>()->keyword.c_str();
        return keyword.empty() ? "x" : keyword.substr(0, 1 + m_random() % keyword.size());
    }

    /// Lines that follow the graph of the mode for a few words, now and then astray.
    void add_lines_of(mode_c& mode, std::vector<std::pair<std::string, std::string>>& lines)
    {
        for (int i = 0; i < 60; ++i) {
            std::string line;
            pnode_c* node = &mode.get_parse_tree()->root;
            for (auto words = 1 + m_random() % 7; words > 0; --words) {
                pnode_ptrs_c following;
                node->add_adjacent(&following);
                if (following.empty())
                    break;
                node = following[m_random() % following.count()];
                if (node->is_command_end())
                    break;
                line += (line.empty() ? "" : " ") + word_for(*node);
            }
            lines.emplace_back(mode.get_fullname(), line);
            lines.emplace_back(mode.get_fullname(), line + " ; " + line);
        }
    }

    void add_lines_below(mode_c& mode, std::vector<std::pair<std::string, std::string>>& lines)
    {
        if (!mode.get_parse_tree()->root.next.empty())
            add_lines_of(mode, lines);
        for (mode_c* sub : mode.get_subs())
            add_lines_below(*sub, lines);
    }
};

TEST_F(ShippedCommands, FindWhatTheWalkFinds)
{
    std::vector<std::pair<std::string, std::string>> lines;
    add_lines_below(modes, lines);
    ASSERT_GT(lines.size(), 1000u);
    expect_the_walk_of(lines);
}

} // namespace
