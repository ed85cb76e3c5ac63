// Compiles a syntax string into a graph, by shifting its tokens onto a stack and reducing the top.
#pragma once

#include "cli_private/grammar/pnode.h"

/// The nodes of a syntax so far, which it owns. Each reduction needs its whole pattern on top, and
/// otherwise changes nothing and gives false. A, B and X stand for complete nodes.
class pnode_stack_c : public pnode_ptrs_c {
public:
    pnode_stack_c() = default;
    pnode_stack_c(const pnode_stack_c&) = delete;
    ~pnode_stack_c();

    /// The node `depth` places below the top, or null.
    pnode_c* top(uint32_t depth = 0) const
    {
        return depth < count() ? (*this)[count() - 1 - depth] : nullptr;
    }

    bool reduce_next();     ///< A B
    bool reduce_group();    ///< { X }
    bool reduce_optional(); ///< [ X ]
    bool reduce_select();   ///< A | B
    bool reduce()
    {
        return reduce_next() || reduce_group() || reduce_optional() || reduce_select();
    }

    /// Whether the innermost unfinished construct is a "|" that waits for its alternative to end.
    bool in_open_select() const;

private:
    bool reduce_enclosed(pnode_type_t opening, pnode_type_t closing, pnode_type_t result);
};

/// The graph of `syntax`, made in the memory that `memory` lies in and ended by a "<cr>" node with
/// a new command record. Null on failure, when `problem` receives the message, if there is one.
pnode_c* compile_syntax(const char* syntax, const void* memory, std::string& problem);
