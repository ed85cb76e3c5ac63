// The table by which a component's developer finds the token ids of its arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string>

/// One argument of a command.
struct cmd_path_t {
    int component_index;
    int token_type;
    uint32_t token_id;
    std::string path; ///< the mode, and the words that lead to the argument
};

/// Prints to standard output the arguments of one component that have the token type; 0 stands for
/// every type. CLI_ERROR, after saying so, when no component has the index.
int cmd_path_show(int component_index, int token_type, std::span<const cmd_path_t> arguments);
