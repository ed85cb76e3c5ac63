/*
 * Gives the definition tests a common base. The class reaches into the mode trees that its parent
 * fixture holds and turns a mode's command graph into a short text, so that a test can compare a
 * whole graph with one string. A free helper catches what a piece of code prints.
 */
#pragma once

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/definitions/cli_read_commands_file.h"
#include "cli_private/grammar/definition_state.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "tests/support/definitions_fixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* configure = mode_path::configure;

class definitions_test_c : public testing::Test, public definitions_fixture_c {
protected:
    pnode_c& root_of(const char* mode) { return modes.find_mode(mode)->get_parse_tree()->root; }

    /// A mode's graph as text: siblings are joined by ",", and the command end is "$".
    std::string graph_of(const char* mode) { return text_of(root_of(mode).next); }

private:
    // Walks the graph depth first: a node's sub nodes follow its name in brackets without a space,
    // and then come the nodes that may follow it. "show {clock | users}" thus reads "show (clock
    // $,users $)".
    static std::string text_of(const pnode_ptrs_c& nodes)
    {
        std::string text;
        for (const pnode_c* node : nodes) {
            text += text.empty() ? "" : ",";
            text += node->is_command_end() ? "$" : node->name.c_str();
            if (!node->sub.empty())
                text += '(' + text_of(node->sub) + ')';
            // A single follower needs no brackets, as nothing is there to be told apart from it.
            if (!node->next.empty())
                text += node->next.count() > 1 ? " (" + text_of(node->next) + ')'
                                               : ' ' + text_of(node->next);
        }
        return text;
    }
};

/// What `action` prints on standard output.
template <typename Action>
std::string output_of(Action action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}
