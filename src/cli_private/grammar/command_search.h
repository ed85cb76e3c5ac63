// The command search: matches a line against a parse graph, all paths at once, a word at a time.
// Callers go through parse_tree_c. There is one search at a time in a process.
#pragma once

class help_label_ptrs_c;
class parse_context_c;
class pnode_c;

/// Set by the command-end handler when a ";" ended the command.
extern int g_semi_matched_cr;
/// Then receives the text behind the ";", from std::malloc. Who takes it over sets this to null;
/// a text that nobody took is freed when the next one comes.
extern char* g_next_command;
/// Non-zero: each pass prints its candidates to standard output.
extern int debug_semi;

/// Searches `line` from `root`, and from the roots of the current mode's extra modes. Returns the
/// command's end node, with its path in `ctx`; `root` when there is none, and always in
/// `help_mode`, which fills `help` instead; null when the pool of steps could not be made.
///
/// A backslash and a newline between two words are passed over, and leave a TLV of that label among
/// the arguments. A line that ends with them gives the result CLI_OK_COMMAND_CONTINUE.
pnode_c* get_cmd_node_breadth_first_search(parse_context_c& ctx, pnode_c& root, const char* line,
                                           const char* end, bool help_mode,
                                           help_label_ptrs_c& help);
