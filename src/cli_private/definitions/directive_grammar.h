// The definition language is itself a command grammar, matched by the same search as users' lines.
#pragma once

#include "cli_private/definitions/directive_table.h"

#include <cstddef>

/// The tree of all directives, on the heap; null until it is built. The processor field of each
/// command record in it points to the directive's `directive_t`.
extern "C" parse_tree_c* direct_pt_g;

/// Builds it, unless that has been done.
void init_directive_parse_tree();

struct statement_match_t {
    const directive_t* directive = nullptr; ///< null when the statement is none
    const tlv_ptrs_c* args = nullptr;       ///< its words; valid until the next match
    std::size_t error_offset = 0;           ///< how far a statement that is none made sense
};

/// Definitions repeat themselves, so a statement that keeps coming back is not searched for again.
statement_match_t match_statement(const char* statement);
/// Gives back the memory that this takes.
void forget_matched_statements();
