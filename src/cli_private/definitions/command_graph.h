// What is done to the graph of a finished command on its way into a mode.
#pragma once

class parse_tree_c;
class pnode_ptrs_c;

/// Moves the chains of `commands` into `target`, or while g_merge_in is 0 takes their commands out
/// of it. Alternatives at the top of a syntax become separate commands, each with a copy of the
/// record, so that they share their first words with other commands. What is left in the list is
/// the caller's to delete. False when memory ran out.
bool merge_command(pnode_ptrs_c& commands, parse_tree_c& target);

/// While a schema is generated, removes each sequence that holds a hidden token. A hidden token on
/// the main path leaves the graph empty.
void remove_hidden_tokens(parse_tree_c& graph);
