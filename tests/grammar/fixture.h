/*
 * Renders a grammar graph as one line of text, captures what an action prints, and gives grammar
 * tests a fixture for loading commands and checking refused lines. graph_from writes a node and
 * what it contains, then hands its successors to graph_below, which calls graph_from for each of
 * them. The fixture's checks read the context left by the last match, so a line has to be matched
 * before words() has arguments to list.
 */
#pragma once

#include "cli_private/grammar/cli_parse_tree.h"
#include "platform/values/result_codes.h"
#include "tests/support/definitions_fixture.h"

#include <gmock/gmock.h>

/// A graph in one line: successors in parentheses where it branches, "$" for a command's end.
inline std::string graph_below(const pnode_c& node);

// sub holds what is inside a container and next what follows it, so "a {c|b}" prints as "a
// {or(c|b)} $". The recursion ends only if neither list leads back to a node above.
inline std::string graph_from(const pnode_c& node)
{
    std::string members;
    for (const pnode_c* member : node.sub)
        members += (members.empty() ? "" : "|") + graph_from(*member);

    std::string text = node.is_command_end() ? "$" : node.name.c_str();
    if (node.type == pnode_type_t::optional)
        text = '[' + members + ']';
    else if (node.type == pnode_type_t::group)
        text = '{' + members + '}';
    else if (node.type == pnode_type_t::select)
        text = "or(" + members + ')';
    return node.next.empty() ? text : text + ' ' + graph_below(node);
}

inline std::string graph_below(const pnode_c& node)
{
    std::string text;
    for (const pnode_c* successor : node.next)
        text += (text.empty() ? "" : ",") + graph_from(*successor);
    return node.next.count() > 1 ? '(' + text + ')' : text;
}

// gtest allows one stdout capture at a time, so the action must not call printed_by itself.
template <typename Action>
std::string printed_by(Action action)
{
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

class grammar_test_c : public testing::Test, public definitions_fixture_c {
protected:
    /// Defines a command of "/exec" that is named by its whole syntax.
    void add(std::string_view syntax, std::string_view directives = {})
    {
        // Only the text from the first ';' on is kept, behind a name equal to the syntax, so tests
        // can compare name_of() with the syntax they added.
        const std::string text = definition(syntax, directives);
        load("command \"" + std::string(syntax) + '"' + text.substr(text.find(';')));
    }

    parse_tree_c& tree() { return *modes.get_mode(mode_path::exec, 1)->get_parse_tree(); }
    token_data_c& data_of(const char* label) { return *tree().root.find_first(label)->data; }

    /// The labels of the arguments of the last match.
    std::string words()
    {
        std::string labels_seen;
        for (const tlv_c* tlv : context())
            labels_seen.append(labels_seen.empty() ? "" : " ").append(tlv->label());
        return labels_seen;
    }

    struct refusal_t {
        const char* line;
        int result;
        size_t caret;
        const char* message;
    };

    void expect_refusals(std::initializer_list<refusal_t> refusals)
    {
        for (const refusal_t& refusal : refusals) {
            SCOPED_TRACE(refusal.line);
            // name_of() does the match whose result, caret and message are checked next, so it has
            // to come first.
            EXPECT_EQ(name_of(refusal.line), "");
            EXPECT_EQ(context().result, refusal.result);
            EXPECT_EQ(caret(), refusal.caret);
            EXPECT_EQ(error(), refusal.message);
        }
    }
};
