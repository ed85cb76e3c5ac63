// The definition language is itself a command grammar, matched by the same search as users' lines.
#pragma once

class parse_tree_c;

/// The tree of all directives, on the heap; null until it is built. The processor field of each
/// command record in it points to the directive's `directive_t`.
extern "C" parse_tree_c* direct_pt_g;

/// Builds it, unless that has been done.
void init_directive_parse_tree();
